// The video window's "Media Properties" box on files the window opened: the audio bit rate
// is the stream's own (an MP3's frames, not the sound they decode to), and a rate nobody can
// tell reads as unknown.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/media/MediaProbe.h"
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

// The box shows the probe's rate shifted right by 10: the stream's own for an MP3 (the probe's
// table holds the variable ones), the format's for uncompressed sound, none without sound.
TEST_F(MovieMediaInfoTest, TheBoxShowsTheStreamsOwnRateAndNoRateWithoutSound) {
    const std::string cbr = env_.Path("cbr.mp3"), vbr = env_.Path("vbr.mp3");
    const std::string wav = env_.Path("tone.wav"), silent = env_.Path("silent.avi");
    ASSERT_TRUE(media::MakeMp3(cbr, {.seconds = 3.0, .channels = 2, .mp3 = media::Mp3Mode::Cbr}));
    ASSERT_TRUE(media::MakeMp3(vbr, {.seconds = 3.0, .channels = 1, .mp3 = media::Mp3Mode::Vbr}));
    ASSERT_TRUE(media::MakeWav(wav, {.seconds = 1.0, .rate = 44100, .channels = 2}));
    ASSERT_TRUE(media::MakeAvi(silent, {.seconds = 1.0, .audio = media::AudioCodec::None}));
    media::MediaFacts probed;
    ASSERT_TRUE(media::MediaProbe().Probe(vbr, probed));
    ASSERT_EQ(probed.streams.size(), 1u);
    const struct {
        const std::string& path;
        std::string shown;
    } cases[] = {
        {cbr, "125 kBits/s"},  // 128,000 bits a second, not the decoded sound's 1411
        {vbr, std::to_string(probed.streams[0].bitRate >> 10) + " kBits/s"},
        {wav, "1378 kBits/s"},  // 44,100 x 2 x 16 bits
        {silent, "Not available"},
    };
    for (const auto& c : cases) EXPECT_EQ(BitRateShownFor(c.path), c.shown) << c.path;
}

}  // namespace
