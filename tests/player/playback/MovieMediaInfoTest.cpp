// The video window's "Media Properties" box on files the window opened: the audio bit rate
// is the stream's own (an MP3's frames, not the sound they decode to), and a rate nobody can
// tell reads as unknown.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/playback/KalvorMovie.h"
#include "player/playback/MovieMediaInfo.h"
#include "support/MediaGenerator.h"
#include "support/TempEnvironment.h"
#include "tests/player/playback/MovieTestHost.h"

namespace {

constexpr int kBitRateText = 1195;

class MovieMediaInfoTest : public TempFolderTest {
protected:
    void SetUp() override {
        movie_ = std::make_unique<CKalvorMovie>(host_);
        movie_->SetSinkFactory(&sinks_);
        movie_->InitGraph();
        info_ = std::make_unique<MovieMediaInfo>(*movie_, host_.settings);
        movie_->SetMediaInfoBox(info_.get());
    }
    void TearDown() override {
        movie_->SetMediaInfoBox(nullptr);
        movie_->ReleaseGraph();
    }
    // The box's bit-rate text after the window opened path.
    std::string BitRateShownFor(const std::string& path) {
        movie_->ReleaseGraph();
        movie_->CreateGraph();
        movie_->mediaPath = path;
        if (OpenAndWait(*movie_) != 1) return "not opened";
        info_->ShowMediaInfo();
        return info_->Box().ValueText(kBitRateText).toStdString();
    }

    TestMovieHost host_;
    ClockedAppSinks sinks_;
    std::unique_ptr<CKalvorMovie> movie_;
    std::unique_ptr<MovieMediaInfo> info_;
};

TEST_F(MovieMediaInfoTest, AnMp3ShowsItsOwnBitRateNotThatOfItsDecodedSound) {
    using media::Mp3Mode;
    const struct {
        const char* name;
        Mp3Mode mode;
        int channels;
    } cases[] = {
        {"cbr.mp3", Mp3Mode::Cbr, 2},
        {"vbr.mp3", Mp3Mode::Vbr, 1},
        {"xing.mp3", Mp3Mode::VbrXing, 1},
        {"xing-stereo.mp3", Mp3Mode::VbrXing, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = env_.Path(c.name);
        ASSERT_TRUE(media::MakeMp3(path, {.seconds = 3.0, .channels = c.channels, .mp3 = c.mode}));
        const std::string shown = BitRateShownFor(path);
        if (c.mode == Mp3Mode::Cbr) {
            EXPECT_EQ(shown, "125 kBits/s");  // 128,000 bits a second, shifted right by 10
            continue;
        }
        ASSERT_TRUE(shown.ends_with(" kBits/s")) << shown;
        // The frames' own average, read from their headers; the window's length is the
        // parser's estimate, so the figure keeps within 5% of it (and the shift's cut).
        const double average = media::ReadMp3Rates(path).average / 1024;
        EXPECT_NEAR(std::stod(shown), average, 0.05 * average + 1) << shown;
    }
}

TEST_F(MovieMediaInfoTest, UncompressedSoundShowsItsFormatsRateAndNoSoundShowsNoRate) {
    const std::string wav = env_.Path("tone.wav"), silent = env_.Path("silent.avi");
    ASSERT_TRUE(media::MakeWav(wav, {.seconds = 1.0, .rate = 44100, .channels = 2}));
    ASSERT_TRUE(media::MakeAvi(silent, {.seconds = 1.0, .audio = media::AudioCodec::None}));
    EXPECT_EQ(BitRateShownFor(wav), "1378 kBits/s");  // 44,100 x 2 x 16 bits, shifted by 10
    EXPECT_EQ(BitRateShownFor(silent), "Not available");
}

}  // namespace
