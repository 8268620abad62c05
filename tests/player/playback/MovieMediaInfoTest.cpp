// The video window's "Media Properties" box on files the window opened: what its probe found,
// the audio bit rate the stream's own (an MP3's frames, not the sound they decode to), and a
// rate nobody can tell read as unknown.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/media/MediaProbe.h"
#include "player/playback/KalvorMovie.h"
#include "player/playback/MovieMediaInfo.h"
#include "support/MediaGenerator.h"
#include "support/TempEnvironment.h"
#include "tests/player/playback/MovieTestHost.h"

namespace {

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
    // The box's texts, by control id, after the window opened path; empty when it did not.
    std::map<int, std::string> ShownFor(const std::string& path) {
        movie_->ReleaseGraph();
        movie_->CreateGraph();
        movie_->mediaPath = path;
        if (OpenAndWait(*movie_) != 1) return {};
        info_->ShowMediaInfo();
        std::map<int, std::string> texts;
        for (int id = 1186; id <= 1195; ++id) texts[id] = info_->Box().ValueText(id).toStdString();
        return texts;
    }

    TestMovieHost host_;
    ClockedAppSinks sinks_;
    std::unique_ptr<CKalvorMovie> movie_;
    std::unique_ptr<MovieMediaInfo> info_;
};

// The box shows what the window's probe found of real files: the picture's size, rate, codec
// and length in frames; the sound's channels and rate, and its bit rate shifted right by 10:
// the stream's own for an MP3 (the probe's table holds the variable ones), the format's for
// uncompressed sound, none without sound.
TEST_F(MovieMediaInfoTest, TheBoxShowsTheProbedFactsOfEachFile) {
    const std::string avi = env_.Path("clip.avi"), silent = env_.Path("silent.avi");
    const std::string cbr = env_.Path("cbr.mp3"), vbr = env_.Path("vbr.mp3");
    const std::string wav = env_.Path("tone.wav");
    ASSERT_TRUE(media::MakeAvi(avi, {.seconds = 1.0}));
    ASSERT_TRUE(media::MakeAvi(silent, {.seconds = 1.0, .audio = media::AudioCodec::None}));
    ASSERT_TRUE(media::MakeMp3(cbr, {.seconds = 3.0, .channels = 2, .mp3 = media::Mp3Mode::Cbr}));
    ASSERT_TRUE(media::MakeMp3(vbr, {.seconds = 3.0, .channels = 1, .mp3 = media::Mp3Mode::Vbr}));
    ASSERT_TRUE(media::MakeWav(wav, {.seconds = 1.0, .rate = 44100, .channels = 2}));
    media::MediaFacts probed;
    ASSERT_TRUE(media::MediaProbe().Probe(vbr, probed));
    ASSERT_EQ(probed.streams.size(), 1u);
    const std::string none = "Not available";
    const struct {
        const std::string& path;
        std::map<int, std::string> texts;
    } cases[] = {
        {avi,
         {{1186, "25 Frames (00:00:01)"},
          {1187, "320x240"},
          {1188, "25.000 fps (40 ms)"},
          {1189, "MJPG (4D4A5047)"}}},
        {wav,
         {{1186, none},
          {1187, none},
          {1188, none},
          {1189, none},
          {1190, none},
          {1192, "44100 Hz"},
          {1193, "2 (Stereo)"},
          {1195, "1378 kBits/s"}}},      // 44,100 x 2 x 16 bits
        {cbr, {{1195, "125 kBits/s"}}},  // 128,000 bits a second, not the decoded sound's 1411
        {vbr, {{1195, std::to_string(probed.streams[0].bitRate >> 10) + " kBits/s"}}},
        {silent, {{1195, none}}},
    };
    for (const auto& c : cases) {
        const std::map<int, std::string> shown = ShownFor(c.path);
        ASSERT_FALSE(shown.empty()) << c.path;
        for (const auto& [id, text] : c.texts) EXPECT_EQ(shown.at(id), text) << c.path << " " << id;
    }
}

}  // namespace
