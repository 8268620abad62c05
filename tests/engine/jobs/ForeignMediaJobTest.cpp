// korc on media other programs make (here ffmpeg): JPEG pictures sampled 4:4:4 or 4:2:0 at
// an odd size, H.264 with 5.1 AC-3 sound in Matroska. korc runs as the player runs it, and
// what it wrote is decoded by ffmpeg too.

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "DecodedOutput.h"
#include "KorcProcess.h"
#include "SharedCatalogue.h"
#include "platform/media/GstInit.h"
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

// The frame size the caps give.
std::pair<int, int> SizeOf(const std::string& caps) {
    GstCaps* parsed = gst_caps_from_string(caps.c_str());
    std::pair<int, int> size;
    if (parsed && !gst_caps_is_empty(parsed)) {
        const GstStructure* s = gst_caps_get_structure(parsed, 0);
        gst_structure_get_int(s, "width", &size.first);
        gst_structure_get_int(s, "height", &size.second);
    }
    if (parsed) gst_caps_unref(parsed);
    return size;
}

class ForeignMediaJobTest : public TempFolderTest {
protected:
    // The media here is made by ffmpeg; what korc wrote is also read through GStreamer.
    ForeignMediaJobTest() { media::InitGStreamer(); }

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

// An encoder that takes even sizes only (x264 on 4:2:0 pictures) gets the even size below
// the input's; one that takes any size (MPEG-4) keeps the input's own.
TEST_F(ForeignMediaJobTest, EachEncoderGetsAFrameSizeItTakes) {
    const std::string source = OddSizeJpegVideo("yuvj420p");
    ASSERT_FALSE(HasFailure());
    const struct {
        const char* factory;
        int width, height;
    } cases[] = {{"x264enc", 174, 96}, {"avenc_mpeg4", 175, 97}};
    for (const auto& c : cases) {
        const std::vector<CodecEntry>& rows = Catalogue().Video();
        const auto entry = std::find_if(rows.begin(), rows.end(), [&](const CodecEntry& e) {
            return e.factoryName == c.factory;
        });
        if (entry == rows.end()) {
            ADD_FAILURE() << c.factory << " is not listed";
            continue;
        }
        const std::string row = std::to_string(entry - rows.begin() + 1);
        const KorcRun run =
            RunKorc(env_.Root(), c.factory, JobBytes(JobKind::ExtractVideo, {{source, 0, 1}}),
                    {"name " + std::string(c.factory), "forward", "row " + row, "forward"});
        ASSERT_TRUE(run.finished) << c.factory;
        EXPECT_EQ(run.exitCode, 0) << c.factory << ": " << run.errors;
        const std::string out = env_.Path(std::string(c.factory) + ".avi");
        std::string caps;
        EXPECT_EQ(DemuxedVideo(out, &caps).size(), 25u) << c.factory;
        EXPECT_EQ(SizeOf(caps), std::pair(c.width, c.height)) << caps;
        EXPECT_LT(MeanDifference(FfmpegPictures(out, c.width, c.height),
                                 FfmpegPictures(source, c.width, c.height)),
                  6.0)
            << c.factory;
    }
}

// Nothing on korc's standard error but what korc says: not the assertions and warnings of
// GStreamer's sound functions on 5.1 AC-3, nor an encoder's complaints while korc tries the
// encoders on its first run. The sound that reaches the AVI without an encoder is stereo.
TEST_F(ForeignMediaJobTest, AFilmWithSurroundSoundLeavesStandardErrorQuiet) {
    const std::string source = env_.Path("film.mkv");
    std::string error;
    ASSERT_TRUE(
        media::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-f", "lavfi", "-i",
                          "sine=frequency=440:sample_rate=48000", "-t", "2", "-c:v", "libx264",
                          "-pix_fmt", "yuv420p", "-c:a", "ac3", "-ac", "6", source},
                         nullptr, &error))
        << error;
    const struct {
        const char* name;
        JobKind kind;
        std::vector<std::string> script;
        const char* output;
    } cases[] = {
        // The first run finds no kept verdicts: every encoder is tried.
        {"sound",
         JobKind::ExtractAudio,
         {"name sound", "forward", "row 0", "forward"},
         "sound.wav"},
        {"clip",
         JobKind::ExtractVideo,
         {"name clip", "forward", "row 0", "forward", "row 0", "forward"},
         "clip.avi"},
    };
    for (const auto& c : cases) {
        const KorcRun run =
            RunKorc(env_.Root(), c.name, JobBytes(c.kind, {{source, 0, 2}}), c.script);
        ASSERT_TRUE(run.finished) << c.name;
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.errors;
        // GLib's warnings and criticals read "(korc:pid): Domain-LEVEL **: ...".
        for (const char* chatter : {" **: ", "[OpenH264]"})
            EXPECT_EQ(run.errors.find(chatter), std::string::npos) << c.name << ": " << run.errors;
        const std::vector<float> sound = DecodedAudio(env_.Path(c.output));
        EXPECT_NEAR(double(sound.size()) / kDecodedAudioRate, 2.0, 0.1) << c.name;
        // The film's tone, well above a frequency it does not have.
        EXPECT_GT(Amplitude(sound, 0.2, 1.8, 440), 10 * Amplitude(sound, 0.2, 1.8, 1000)) << c.name;
    }
    std::string channels;
    ASSERT_TRUE(media::RunFfmpeg({"-i", env_.Path("clip.avi"), "-vn", "-f", "s16le", "-"},
                                 &channels, &error))
        << error;
    // Two seconds of 16-bit stereo at 48 kHz, decoded by ffmpeg.
    EXPECT_NEAR(double(channels.size()) / (48000 * 2 * 2), 2.0, 0.05);
}

}  // namespace
