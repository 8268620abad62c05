// korc on the biggest jobs it accepts: 5,000 fragments of a few files. The fragments are read
// once per file, away from the window, so the first page comes while the user still waits
// for it.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QProcess>
#include <string>
#include <vector>

#include "KorcProcess.h"
#include "engine/KorcApp.h"
#include "support/MediaGenerator.h"
#include "support/TempEnvironment.h"

namespace {

class HugeJobTest : public TempFolderTest {};

// The first page is accepted and the run ends on the next one: korc got to its pages and
// through them without a word of failure.
TEST_F(HugeJobTest, FiveThousandFragmentsReachTheFirstPage) {
    const std::string a = env_.Path("a.avi"), b = env_.Path("b.avi");
    ASSERT_TRUE(media::MakeAvi(a, {.seconds = 1.0, .width = 64, .height = 48}));
    ASSERT_TRUE(media::MakeAvi(b, {.seconds = 1.0, .width = 32, .height = 32}));
    std::vector<JobFragment> fragments;
    for (int32_t i = 0; i < kMaxJobFragments; ++i) fragments.push_back({i % 2 ? b : a, 0, 1});
    for (JobKind kind : {JobKind::MergeVideo, JobKind::MixVideoAudio, JobKind::MergeAudio}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const KorcRun run = RunKorc(env_.Root(), "huge", JobBytes(kind, fragments),
                                    {"name merged", "forward", "cancel"});
        ASSERT_TRUE(run.finished) << "korc did not get through its pages";
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        for (const char* said : {"korc:", "Kalvor:", "Warning:"})
            EXPECT_EQ(run.errors.find(said), std::string::npos) << run.errors;
        EXPECT_FALSE(TempEnvironment::Exists(env_.Path("merged.avi")));
    }
}

// Under a few dozen file handles or a small address space the libraries under korc die in the
// middle of a job; korc says so before it reads the job, and ends with a code of its own. A
// job that needs more handles than may be open is refused before it reads its files. Under
// an address-space limit that leaves room, the job runs.
TEST_F(HugeJobTest, LimitsTooLowForKorcOrTheJobAreRefusedWithTheirReason) {
    const std::string a = env_.Path("a.avi"), b = env_.Path("b.avi");
    ASSERT_TRUE(media::MakeAvi(a, {.seconds = 1.0, .width = 64, .height = 48}));
    ASSERT_TRUE(media::MakeAvi(b, {.seconds = 1.0, .width = 64, .height = 48}));
    const std::string job = env_.Path("KORCP.SPF"), script = env_.Path("pages.script");
    TempEnvironment::WriteFile(job, JobBytes(JobKind::MergeVideo, {{a, 0, 1}, {b, 0, 1}}));
    TempEnvironment::WriteFile(script, "name merged\nforward\nrow 0\nforward\nrow 0\nforward\n");
    struct Case {
        int resource;
        rlim_t limit;
        int exitCode;
        std::string said;  // empty: the job writes its output
    };
    const Case cases[] = {
        {RLIMIT_NOFILE, 16, kExitLimits,
         "korc: only 16 file handles may be open (ulimit -n), and 16 at the most; korc needs 128"},
        {RLIMIT_NOFILE, 32, kExitLimits, "korc: only 32 file handles may be open"},
        {RLIMIT_NOFILE, 200, kExitJobFailed,
         "Kalvor: Too few file handles: only 200 file handles may be open (ulimit -n), and 200 at "
         "the most; a job of 2 files needs 258."},
        {RLIMIT_AS, rlim_t(512) << 20, kExitLimits,
         "korc: only 524288 KiB of address space may be used (ulimit -v), and 524288 KiB at the "
         "most; korc needs 1048576 KiB"},
        {RLIMIT_AS, rlim_t(1200000) << 10, 0, ""},
    };
    for (const Case& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
        // The address sanitizer's shadow memory alone is larger than any such limit.
        if (c.resource == RLIMIT_AS) continue;
#endif
        SCOPED_TRACE(c.limit);
        std::remove(env_.Path("merged.avi").c_str());
        QProcess korc;
        korc.setChildProcessModifier([c] {
            const rlimit limit{c.limit, c.limit};
            setrlimit(c.resource, &limit);
        });
        StartKorc(korc, job, script);
        ASSERT_TRUE(korc.waitForFinished(120000));
        const std::string errors = korc.readAllStandardError().toStdString();
        EXPECT_EQ(korc.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(korc.exitCode(), c.exitCode) << errors;
        if (c.said.empty()) {
            EXPECT_EQ(KorcMessages(errors), "");
        } else {
            EXPECT_EQ(KorcMessages(errors).rfind(c.said, 0), 0u) << errors;
        }
        EXPECT_EQ(TempEnvironment::Exists(env_.Path("merged.avi")), c.said.empty());
    }
}

}  // namespace
