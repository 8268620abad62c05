// Opening file after file in the real video window, with the system's renderers, leaves
// nothing behind: the descriptors come back to what the first round left and the memory
// stays near it.

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioOutputs.h"
#include "player/playback/KalvorMovie.h"
#include "support/MediaGenerator.h"
#include "support/QtApp.h"
#include "support/TempEnvironment.h"
#include "support/XcbApplication.h"
#include "support/Xvfb.h"
#include "tests/player/playback/MovieTestHost.h"

namespace {

int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count - 1;  // the listing's own
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Sample {
    int descriptors;
    long residentKiB;
};

TEST(MovieLeakOnX, OpeningFileAfterFileLeavesNothingBehind) {
    Xvfb xvfb;
    KALVOR_REQUIRE_XVFB(xvfb);
    TempEnvironment env;
    media::AviSpec spec;
    spec.seconds = 2.0;
    spec.width = 1280;
    spec.height = 720;
    ASSERT_TRUE(media::MakeAvi(env.Path("clip.avi"), spec));
    media::AudioSpec sound;
    ASSERT_TRUE(media::MakeMp3(env.Path("tune.mp3"), sound));
    const std::vector<std::string> files{env.Path("clip.avi"), env.Path("tune.mp3")};
    XcbApplication application("kplayback_leak_tests");

    TestMovieHost host;
    host.settings.movieRect = WinRect{40, 40, 360, 280};
    auto movie = std::make_unique<CKalvorMovie>(host);
    movie->InitGraph();

    constexpr int kOpens = 50;
    std::vector<Sample> samples;
    for (int i = 0; i < kOpens; ++i) {
        movie->ReleaseGraph();
        movie->CreateGraph();
        movie->mediaPath = files[i % files.size()];
        ASSERT_EQ(OpenAndWait(*movie), 1) << movie->mediaPath;
        movie->SetVolume(0.5);
        movie->Play();
        ASSERT_TRUE(qttest::WaitUntil([&] { return movie->GetPosition() > 0.1; }))
            << "open " << i << " never played";
        movie->Stop();
        ASSERT_TRUE(Settle(*movie));
        samples.push_back({OpenDescriptors(), ResidentKiB()});
    }
    movie->ReleaseGraph();

    // The first round (one file of each kind) loads what is loaded once per run; from then on
    // each kind leaves what the first of its kind left.
    const size_t round = files.size();
    for (size_t i = round; i < samples.size(); ++i)
        EXPECT_EQ(samples[i].descriptors, samples[i % round].descriptors) << "open " << i + 1;
#if defined(__SANITIZE_ADDRESS__)
    return;  // the address sanitizer holds freed memory back in quarantine
#endif
    // Memory settles within a bound of the first round, and no longer grows: the second half
    // of the opens adds almost nothing.
    const long first = samples[round - 1].residentKiB;
    const long middle = samples[kOpens / 2 - 1].residentKiB;
    const long last = samples.back().residentKiB;
    EXPECT_LE(last, first + first / 4) << first << " KiB after the first round";
    EXPECT_LE(last - middle, first / 20) << middle << " KiB half way";
}

// Without a sound device the default output is searched once: the sound libraries complain
// on standard error for the first file only, and later files play into a silent sink.
TEST(MovieLeakOnX, WithoutASoundDeviceOnlyTheFirstFileSearchesForOne) {
    Xvfb xvfb;
    KALVOR_REQUIRE_XVFB(xvfb);
    TempEnvironment env;
    ASSERT_TRUE(media::MakeMp3(env.Path("tune.mp3"), media::AudioSpec{}));
    XcbApplication application("kplayback_leak_tests");
    TestMovieHost host;
    auto movie = std::make_unique<CKalvorMovie>(host);
    movie->InitGraph();
    const auto open = [&] {
        movie->ReleaseGraph();
        movie->CreateGraph();
        movie->mediaPath = env.Path("tune.mp3");
        return OpenAndWait(*movie);
    };

    testing::internal::CaptureStderr();
    ASSERT_EQ(open(), 1);
    const std::string first = testing::internal::GetCapturedStderr();
    if (host.problems.empty()) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(host.problems, std::vector<std::string>{"No sound device: playback is silent"});
    for (int i = 0; i < 3; ++i) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(open(), 1);
        movie->Play();
        ASSERT_TRUE(qttest::WaitUntil([&] { return movie->GetPosition() > 0.1; }));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "open " << i + 2;
    }
    EXPECT_EQ(host.problems.size(), 1u);  // said once
}

// The start chooses the sound output ahead, on a thread of its own, as the automatic output
// would: from then on no file, not even the first, asks the sound libraries again, and the
// silence is still said once.
TEST(MovieLeakOnX, WithTheSoundOutputChosenAheadNoFileSearchesAndSilenceIsSaidOnce) {
    Xvfb xvfb;
    KALVOR_REQUIRE_XVFB(xvfb);
    TempEnvironment env;
    ASSERT_TRUE(media::MakeMp3(env.Path("tune.mp3"), media::AudioSpec{}));
    XcbApplication application("kplayback_leak_tests");
    CSystemSinks::PrepareSound();
    if (media::AudioOutputs::DefaultFactory() != "fakesink")
        GTEST_SKIP() << "this machine has a sound device";
    TestMovieHost host;
    auto movie = std::make_unique<CKalvorMovie>(host);
    movie->InitGraph();
    for (int i = 0; i < 3; ++i) {
        testing::internal::CaptureStderr();
        movie->ReleaseGraph();
        movie->CreateGraph();
        movie->mediaPath = env.Path("tune.mp3");
        ASSERT_EQ(OpenAndWait(*movie), 1);
        movie->Play();
        // The sink that drops the sound keeps its time.
        ASSERT_TRUE(qttest::WaitUntil([&] { return movie->GetPosition() > 0.1; }));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "open " << i + 1;
    }
    EXPECT_EQ(host.problems, std::vector<std::string>{"No sound device: playback is silent"});
}

}  // namespace
