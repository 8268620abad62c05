// Outputs that cannot be whole. An input cut short while korc reads it ends its stream early,
// and the graph still reaches its end: the output then holds less than was asked for. A disk
// that fills up stops the writer. Each is a failure, said once with the file and the cause,
// and the short file never takes the output's name. A fragment asked past its input's end is
// known before the run: what the input holds is written, and the user is told.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "SharedCatalogue.h"
#include "engine/JobRunner.h"
#include "engine/KorcApp.h"
#include "engine/model/JobObject.h"
#include "engine/model/WizardState.h"
#include "engine/pages/ScriptedPageDriver.h"
#include "support/MediaGenerator.h"
#include "support/MessageRecorder.h"
#include "support/TempEnvironment.h"

namespace {

// The script's pages, then the input cut to a part of its bytes as the graph starts.
class TruncatingPages : public IPageDriver {
public:
    TruncatingPages(std::vector<std::string> script, std::string input, double keep)
        : pages_(Catalogue(), std::move(script)), input_(std::move(input)), keep_(keep) {}
    PageResult ShowPage(WizardPageId page, WizardState& state) override {
        return pages_.ShowPage(page, state);
    }
    bool RunInBackground(WizardState& state, const BackgroundWork& work) override {
        return pages_.RunInBackground(state, work);
    }
    ProgressOutcome RunProgress(WizardState& state, const ProgressGraph& graph) override {
        const off_t size = static_cast<off_t>(TempEnvironment::ReadFile(input_).size());
        if (keep_ < 1.0) {
            EXPECT_EQ(::truncate(input_.c_str(), off_t(size * keep_)), 0);
        }
        return pages_.RunProgress(state, graph);
    }

private:
    CScriptedPageDriver pages_;
    std::string input_;
    double keep_;
};

// The job of one fragment, 2 to 18 s of the input; korc's exit code.
int RunFrom2To18(IPageDriver& pages, JobKind kind, const std::string& input) {
    JobObject job;
    job.paths[0] = input;
    job.start = 2;
    job.end = 18;
    WizardState state;
    state.jobKind = static_cast<int32_t>(kind);
    state.effects = DefaultEffectParams();
    state.inputFragments = {{input, 2, 18}};
    return CJobRunner(pages, Catalogue()).RunJob(job, state);
}

class ShortOutputTest : public TempFolderTest {};

TEST_F(ShortOutputTest, AnInputCutWhileItIsReadFailsTheJobAndLeavesNoOutput) {
    const std::string out = env_.Path("out");
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    struct Case {
        const char* what;
        JobKind kind;
        const char* input;
        std::vector<std::string> script;
        double keep;  // of the input's bytes
        const char* written;
    };
    const Case cases[] = {
        {"extract audio, whole",
         JobKind::ExtractAudio,
         "tone.wav",
         {"name cut", "folder " + out, "forward", "row 0", "forward"},
         1.0,
         "cut.wav"},
        {"extract audio",
         JobKind::ExtractAudio,
         "tone.wav",
         {"name cut", "folder " + out, "forward", "row 0", "forward"},
         0.4,
         nullptr},
        {"extract audio to MP3",
         JobKind::ExtractAudio,
         "tone.wav",
         {"name cut", "folder " + out, "click 211", "forward", "forward"},
         0.4,
         nullptr},
        {"merge video",
         JobKind::MergeVideo,
         "clip.avi",
         {"name joined", "folder " + out, "forward", "row 0", "forward", "row 0", "forward"},
         0.4,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string input = env_.Path(c.input);
        if (c.kind == JobKind::MergeVideo)
            ASSERT_TRUE(media::MakeAvi(input, {.seconds = 20.0, .width = 64, .height = 48}));
        else
            ASSERT_TRUE(media::MakeWav(input, {.seconds = 20.0, .rate = 22050, .channels = 1}));
        for (const std::string& name : TempEnvironment::Names(out))
            std::remove((out + "/" + name).c_str());
        MessageRecorder messages;
        TruncatingPages pages(c.script, input, c.keep);
        const int exitCode = RunFrom2To18(pages, c.kind, input);
        if (c.written) {
            EXPECT_EQ(exitCode, 0);
            EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
            EXPECT_EQ(TempEnvironment::Names(out), std::vector<std::string>{c.written});
            continue;
        }
        EXPECT_EQ(exitCode, kExitJobFailed);
        EXPECT_TRUE(messages.ShowedOne("Kalvor", "of the 16 seconds"));
        EXPECT_TRUE(TempEnvironment::Names(out).empty()) << "a short output was kept";
    }
}

TEST_F(ShortOutputTest, AFullDiskDuringAnMp3JobNamesTheMp3AndTheCause) {
    const std::string input = env_.Path("tone.wav"), out = env_.Path("out");
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    ASSERT_TRUE(media::MakeWav(input, {.seconds = 20.0, .rate = 44100, .channels = 2}));
    MessageRecorder messages;
    CScriptedPageDriver pages(Catalogue(),
                              {"name cut", "folder " + out, "click 211", "forward", "forward"});
    int exitCode = -1;
    // 16 s of MP3 at 128 kbit/s is some 256 KB; the disk takes 100 KB.
    TempEnvironment::WithFileSizeLimit(100 * 1024, [&] {
        exitCode = RunFrom2To18(pages, JobKind::ExtractAudio, input);
        return true;
    });
    EXPECT_EQ(exitCode, kExitJobFailed);
    EXPECT_TRUE(messages.ShowedOne(
        "Kalvor", "Cannot write the MP3 file " + out + "/cut.mp3: " + std::strerror(EFBIG)));
    EXPECT_TRUE(TempEnvironment::Names(out).empty());
}

}  // namespace

namespace {

// A fragment asked past its input's end writes what the input holds and says so, naming the
// input and where it ends; a fragment within its input says nothing.
TEST_F(ShortOutputTest, AFragmentPastItsInputsEndWritesWhatThereIsAndSaysSo) {
    const std::string clip = env_.Path("clip.avi"), out = env_.Path("out");
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    ASSERT_TRUE(media::MakeAvi(clip, {.seconds = 30.0, .width = 64, .height = 48}));
    struct Case {
        const char* what;
        JobKind kind;
        std::vector<InputFragment> fragments;
        std::vector<std::string> script;
        const char* said;  // null: nothing
    };
    const std::string wav = "row 0", ends = clip + " ends at 30 s.";
    const std::string past = "The output holds 5 of the 15 seconds asked for: " + ends;
    const Case cases[] = {
        {"extract audio past the end",
         JobKind::ExtractAudio,
         {{clip, 25, 40}},
         {"name a", "folder " + out, "forward", wav, "forward"},
         past.c_str()},
        {"extract video past the end",
         JobKind::ExtractVideo,
         {{clip, 25, 40}},
         {"name v", "folder " + out, "forward", wav, "forward", "row 0", "forward"},
         past.c_str()},
        {"merge whose second fragment runs past",
         JobKind::MergeAudio,
         {{clip, 0, 10}, {clip, 25, 40}},
         {"name m", "folder " + out, "forward", wav, "forward"},
         "The output holds 15 of the 25 seconds asked for: "},
        {"up to the end",
         JobKind::ExtractAudio,
         {{clip, 25, 30}},
         {"name e", "folder " + out, "forward", wav, "forward"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRecorder messages;
        CScriptedPageDriver pages(Catalogue(), c.script);
        JobObject job;
        job.paths[0] = c.fragments.back().path;
        job.start = c.fragments.back().start;
        job.end = c.fragments.back().end;
        WizardState state;
        state.jobKind = static_cast<int32_t>(c.kind);
        state.effects = DefaultEffectParams();
        state.inputFragments = c.fragments;
        EXPECT_EQ(CJobRunner(pages, Catalogue()).RunJob(job, state), 0);
        if (!c.said) {
            EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
        EXPECT_EQ(messages.shown[0].text.rfind(c.said, 0), 0u) << messages.shown[0].text;
        EXPECT_NE(messages.shown[0].text.find(ends), std::string::npos) << messages.shown[0].text;
    }
    // What there was is kept.
    for (const char* name : {"a.wav", "v.avi", "m.wav", "e.wav"})
        EXPECT_TRUE(TempEnvironment::Exists(out + "/" + name)) << name;
}

}  // namespace
