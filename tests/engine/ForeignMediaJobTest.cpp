// korc on media other programs make (here ffmpeg): JPEG pictures sampled 4:4:4 at an odd
// size. korc runs as the player runs it, and what it wrote is decoded by ffmpeg too.

#include <gtest/gtest.h>

#include <cstdlib>

#include "KorcProcess.h"
#include "support/MediaGenerator.h"
#include "support/TempEnvironment.h"

namespace {

// Every picture of the file's video as ffmpeg decodes it, scaled to width x height, RGB.
std::string FfmpegPictures(const std::string& path, int width, int height) {
    std::string rgb, error;
    EXPECT_TRUE(media::RunFfmpeg(
        {"-i", path, "-an", "-vf", "scale=" + std::to_string(width) + ":" + std::to_string(height),
         "-f", "rawvideo", "-pix_fmt", "rgb24", "-"},
        &rgb, &error))
        << error;
    return rgb;
}

// Mean absolute difference of two runs of pictures of one size; 255 when their lengths differ.
double MeanDifference(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return 255.0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i])));
    return sum / double(a.size());
}

class ForeignMediaJobTest : public TempFolderTest {
protected:
    // One second of ffmpeg's test pattern at 175x97 as MJPEG of the sampling given.
    std::string OddSizeJpegVideo(const std::string& sampling) {
        const std::string path = env_.Path(sampling + ".avi");
        std::string error;
        EXPECT_TRUE(media::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=175x97:rate=25", "-t", "1",
                                      "-c:v", "mjpeg", "-pix_fmt", sampling, "-q:v", "2", path},
                                     nullptr, &error))
            << error;
        return path;
    }
};

TEST_F(ForeignMediaJobTest, PicturesSampled444AtAnOddSizeKeepTheirColours) {
    const std::string source = OddSizeJpegVideo("yuvj444p");
    ASSERT_FALSE(HasFailure());
    const KorcRun run =
        RunKorc(env_.Root(), "raw", JobBytes(JobKind::ExtractVideo, {{source, 0, 1}}),
                {"name raw", "forward", "row 0", "forward"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // A decoder that turns the pictures into 4:2:0 on its own way shifts colours by about 20.
    EXPECT_LT(MeanDifference(FfmpegPictures(env_.Path("raw.avi"), 175, 97),
                             FfmpegPictures(source, 175, 97)),
              2.0);
}

}  // namespace
