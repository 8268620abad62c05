// Subtitles burned into the video jobs light on exactly the frames of their cue's span: in
// the input's time for an extracted fragment, in the output's time for a merge and a mix,
// however fast or slowly the job runs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "DecodedOutput.h"
#include "RecordingPages.h"
#include "SharedCatalogue.h"
#include "common/EffectParams.h"
#include "engine/jobs/ExtractVideoJob.h"
#include "engine/jobs/MergeVideoJob.h"
#include "engine/jobs/MixJob.h"
#include "engine/model/JobObject.h"
#include "kalvorvt/SubtitleTrack.h"
#include "support/MediaGenerator.h"
#include "support/MessageRecorder.h"
#include "support/OverlappingCues.h"
#include "support/TempEnvironment.h"

namespace {

constexpr int kRate = 10;  // frames per second of the input

// The output frames on which white text shows over the black picture.
std::vector<int> LitFrames(const std::string& path) {
    std::vector<int> lit;
    const std::vector<Packet> pictures = DecodedPictures(path, 160, 120);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string& grey = pictures[i].bytes;
        if (std::count_if(grey.begin(), grey.end(), [](char c) { return uint8_t(c) > 128; }) > 5)
            lit.push_back(int(std::lround(pictures[i].seconds * kRate)));
    }
    return lit;
}

class SubtitleJobTest : public TempFolderTest {
protected:
    JobEnd Run(JobKind kind, const std::vector<InputFragment>& fragments,
               const std::vector<std::string>& script, int holdMs,
               const std::string& subtitles = {}, int32_t fontSize = 0) {
        JobObject job;
        job.paths[0] = fragments.back().path;
        job.start = fragments.back().start;
        job.end = fragments.back().end;
        job.subtitlesPath = subtitles.empty() ? env_.Path("film.srt") : subtitles;
        WizardState state;
        state.jobKind = static_cast<int32_t>(kind);
        state.effects = DefaultEffectParams();
        if (fontSize) state.effects.fontSize = fontSize;
        state.inputFragments = fragments;
        state.outputFolder = env_.Root();
        RecordingPages pages(Catalogue(), script);
        pages.holdMs = holdMs;
        switch (kind) {
            case JobKind::ExtractVideo:
                return CExtractVideoJob(job, state, pages, Catalogue()).Run();
            case JobKind::MergeVideo:
                return CMergeVideoJob(job, state, pages, Catalogue()).Run();
            default:
                return CMixJob(job, state, pages, Catalogue()).Run();
        }
    }
    MessageRecorder messages_;
};

TEST_F(SubtitleJobTest, ACueLightsExactlyTheFramesOfItsSpanInEveryVideoJobAtAnySpeed) {
    const std::string film = env_.Path("film.avi"), tone = env_.Path("tone.mp3");
    ASSERT_TRUE(media::MakeAvi(film, {.seconds = 20.0,
                                      .width = 320,
                                      .height = 240,
                                      .framesPerSecond = kRate,
                                      .video = media::VideoCodec::Mpeg4,
                                      .audio = media::AudioCodec::Mp3,
                                      .pattern = "black",
                                      .keyFrameInterval = 100,
                                      .bFrames = 2}));
    ASSERT_TRUE(media::MakeMp3(tone, {.seconds = 8.0}));
    TempEnvironment::WriteFile(env_.Path("film.srt"),
                               "1\n00:00:05,000 --> 00:00:06,000\nFIVE\n\n"
                               "2\n00:00:10,000 --> 00:00:11,000\nTEN\n");
    struct Case {
        const char* what;
        JobKind kind;
        std::vector<InputFragment> fragments;
        std::vector<std::string> script;
        std::vector<std::pair<int, int>> lit;  // first and last frame of each cue
    };
    const Case cases[] = {
        // The input's time: 5 s is output frame 30, 10 s frame 80.
        {"an extract from 2 to 18 s",
         JobKind::ExtractVideo,
         {{film, 2, 18}},
         {"name out", "click 211", "forward", "forward"},
         {{30, 39}, {80, 89}}},
        // The output's time: from 5 s on, which is 1 s into the second fragment.
        {"a merge of 2-6 s and 12-16 s",
         JobKind::MergeVideo,
         {{film, 2, 6}, {film, 12, 16}},
         {"name out", "click 211", "forward", "forward"},
         {{50, 59}}},
        {"a mix of 2-10 s under a song",
         JobKind::MixVideoAudio,
         {{film, 2, 10}, {tone, 0, 8}},
         {"name out", "forward", "forward", "forward"},
         {{50, 59}}},
    };
    for (const Case& c : cases) {
        for (const int holdMs : {0, 20}) {
            messages_.shown.clear();
            ASSERT_EQ(Run(c.kind, c.fragments, c.script, holdMs), JobEnd::Done)
                << c.what << ": " << (messages_.shown.empty() ? "" : messages_.shown[0].text);
            const std::vector<Packet> packets = DemuxedVideo(env_.Path("out.avi"));
            EXPECT_TRUE(!packets.empty() && packets[0].key) << c.what << ": no key frame first";
            const std::vector<int> lit = LitFrames(env_.Path("out.avi"));
            std::vector<std::pair<int, int>> spans;
            for (const int frame : lit) {
                if (spans.empty() || frame > spans.back().second + 1)
                    spans.push_back({frame, frame});
                else
                    spans.back().second = frame;
            }
            ASSERT_EQ(spans.size(), c.lit.size()) << c.what << (holdMs ? ", slowed" : "");
            for (size_t i = 0; i < spans.size(); ++i) {
                EXPECT_NEAR(spans[i].first, c.lit[i].first, 1) << c.what << " " << holdMs;
                EXPECT_NEAR(spans[i].second, c.lit[i].second, 1) << c.what << " " << holdMs;
            }
            std::remove(env_.Path("out.avi").c_str());
        }
    }
}

// A subtitle file the element will not read leaves the job's pictures bare, and says so once:
// on standard error and in the job's box.
TEST_F(SubtitleJobTest, SubtitlesThatCannotBeReadAreLeftOutWithAWordAndTheJobGoesOn) {
    const std::string film = env_.Path("film.avi");
    ASSERT_TRUE(media::MakeAvi(film, {.seconds = 2.0,
                                      .width = 160,
                                      .height = 120,
                                      .framesPerSecond = kRate,
                                      .pattern = "black"}));
    const std::string fifo = env_.Path("fifo.srt"), huge = env_.Path("huge.srt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(media::MakeSrtLargerThan(huge, SubtitleTrack::kMaxFileBytes));
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {huge, "larger than 4194304 bytes"},
    };
    for (const auto& c : cases) {
        messages_.shown.clear();
        testing::internal::CaptureStderr();
        const JobEnd end = Run(JobKind::ExtractVideo, {{film, 0, 2}},
                               {"name out", "click 211", "forward", "forward"}, 0, c.path);
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_EQ(end, JobEnd::Done) << c.path;
        const std::string said = "The subtitles are left out: " + c.path + ": " + c.why + ".";
        ASSERT_EQ(messages_.shown.size(), 1u) << c.path;
        EXPECT_EQ(messages_.shown[0].text, said);
        EXPECT_NE(errors.find("korc: " + said + "\n"), std::string::npos) << errors;
        EXPECT_EQ(DecodedPictures(env_.Path("out.avi"), 160, 120).size(), size_t(2 * kRate));
        EXPECT_TRUE(LitFrames(env_.Path("out.avi")).empty()) << c.path;
        std::remove(env_.Path("out.avi").c_str());
    }
}

// The overlapping cues burned into an extract as the element shows them.
TEST_F(SubtitleJobTest, OverlappingCuesAreEachBurnedInTheirOwnTimeOneAboveTheOther) {
    const std::string film = env_.Path("film.avi");
    ASSERT_TRUE(media::MakeAvi(film, {.seconds = 16.0,
                                      .width = 320,
                                      .height = 240,
                                      .framesPerSecond = kRate,
                                      .video = media::VideoCodec::Mpeg4,
                                      .pattern = "black"}));
    TempEnvironment::WriteFile(env_.Path("overlap.srt"), cues::kOverlapSrt);
    ASSERT_EQ(Run(JobKind::ExtractVideo, {{film, 0, 16}},
                  {"name out", "click 211", "forward", "forward"}, 0, env_.Path("overlap.srt"), 30),
              JobEnd::Done)
        << (messages_.shown.empty() ? "" : messages_.shown[0].text);
    const std::vector<Packet> pictures = DecodedPictures(env_.Path("out.avi"), 320, 240);
    ASSERT_GE(pictures.size(), size_t(15 * kRate));
    for (const cues::Moment& m : cues::kOverlapMoments) {
        const auto at = std::find_if(pictures.begin(), pictures.end(), [&](const Packet& p) {
            return std::abs(p.seconds - m.seconds) < 0.5 / kRate;
        });
        ASSERT_NE(at, pictures.end()) << m.seconds;
        const std::string& grey = at->bytes;
        const auto lines = cues::InkLines(320, int(grey.size() / 320), [&](int x, int y) {
            return uint8_t(grey[size_t(y) * 320 + size_t(x)]) > 128;
        });
        EXPECT_EQ(cues::CueNames(lines, 29, 89), m.lines) << "at " << m.seconds << " s";
    }
}

}  // namespace
