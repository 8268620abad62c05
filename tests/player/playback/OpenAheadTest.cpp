// The start probes the command line's file ahead; the first open of that very file takes
// those facts instead of probing again. A different path, a file swapped in under the name
// or a second open must probe for itself, and the facts must be the probe's own.

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/media/DecoderThreads.h"
#include "platform/media/GstRef.h"
#include "platform/media/MediaProbe.h"
#include "player/playback/KalvorMovie.h"
#include "player/playback/OpenAhead.h"
#include "support/MediaGenerator.h"
#include "support/QtApp.h"
#include "support/TempEnvironment.h"
#include "tests/player/playback/MovieTestHost.h"

namespace {

// What the open stores of each stream, in order.
std::vector<std::tuple<media::StreamKind, int32_t, int32_t, int32_t>> Summary(const media::MediaFacts& facts) {
    std::vector<std::tuple<media::StreamKind, int32_t, int32_t, int32_t>> streams;
    for (const auto& s : facts.streams) streams.emplace_back(s.kind, s.width, s.height, s.sampleRate);
    return streams;
}

// Waits until this process holds the file open: the probe ahead has taken it.
bool HeldOpen(const std::string& path) {
    return qttest::WaitUntil([&] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            if (std::filesystem::read_symlink(entry.path(), error) == path) return true;
        }
        return false;
    });
}

class OpenAheadTest : public TempFolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(media::MakeAvi(env_.Path("film.avi"), {.seconds = 1.0, .width = 160, .height = 120,
                                                           .video = media::VideoCodec::Mpeg4}));
        ASSERT_TRUE(media::MakeAvi(env_.Path("other.avi"), {.seconds = 1.0, .width = 96, .height = 64}));
        TempEnvironment::WriteFile(env_.Path("notes.txt"), std::string(4000, 'x'));
    }
    // The facts a plain probe finds now.
    media::MediaFacts Probed(const std::string& path) {
        media::MediaFacts facts;
        media::MediaProbe().Probe(path, facts);
        return facts;
    }
};

TEST_F(OpenAheadTest, OnlyTheFirstOpenOfTheSameUnchangedFileTakesTheProbesFacts) {
    const std::string film = env_.Path("film.avi"), other = env_.Path("other.avi");
    struct Case {
        const char* what;
        std::string ahead;  // the command line's file
        std::function<void()> meanwhile;
        std::string opened;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"the same file", film, [] {}, film, true},
        {"another path", film, [] {}, other, false},
        {"nothing on the command line", "", [] {}, film, false},
        {"another file renamed over the name",
         env_.Path("swap.avi"),
         [&] {
             ASSERT_TRUE(HeldOpen(env_.Path("swap.avi")));
             ASSERT_EQ(std::rename(env_.Path("swap.avi").c_str(), env_.Path("gone.avi").c_str()), 0);
             ASSERT_TRUE(media::MakeAvi(env_.Path("swap.avi"), {.seconds = 1.0, .width = 96, .height = 64}));
         },
         env_.Path("swap.avi"), false},
    };
    ASSERT_TRUE(media::MakeAvi(env_.Path("swap.avi"), {.seconds = 1.0, .width = 160, .height = 120}));
    for (const Case& c : cases) {
        OpenAhead ahead(c.ahead);
        c.meanwhile();
        const RegularFile file(c.opened);
        const std::optional<media::MediaFacts> facts = ahead.Take(c.opened, file);
        ASSERT_EQ(facts.has_value(), c.taken) << c.what;
        if (!facts) continue;
        EXPECT_EQ(Summary(*facts), Summary(Probed(c.opened))) << c.what;
        EXPECT_NEAR(facts->duration, Probed(c.opened).duration, 1e-9) << c.what;
        // Taken once: a later open of the same file probes for itself.
        EXPECT_FALSE(ahead.Take(c.opened, RegularFile(c.opened)).has_value()) << c.what;
    }
    // A file that is no media gives what a failed probe gives: no streams.
    OpenAhead notes(env_.Path("notes.txt"));
    const auto facts = notes.Take(env_.Path("notes.txt"), RegularFile(env_.Path("notes.txt")));
    ASSERT_TRUE(facts.has_value());
    EXPECT_TRUE(facts->streams.empty());
}

TEST_F(OpenAheadTest, TheVideoWindowOpensWithTheFactsFoundAheadAndItsDecoderHeldToItsThreads) {
    TestMovieHost host;
    ClockedAppSinks sinks;
    CKalvorMovie movie(host);
    movie.SetSinkFactory(&sinks);
    const std::string film = env_.Path("film.avi");
    auto ahead = std::make_shared<OpenAhead>(film);
    movie.SetOpenAhead(ahead);
    movie.InitGraph();
    movie.ReleaseGraph();
    movie.CreateGraph();
    movie.mediaPath = film;
    ASSERT_EQ(OpenAndWait(movie), 1);
    EXPECT_EQ(std::tuple(movie.streamCount, movie.hasVideo, movie.videoWidth, movie.videoHeight),
              std::tuple(2, 1, 160, 120));
    EXPECT_FALSE(ahead->Take(film, RegularFile(film)).has_value());  // the open took them

    int threads = -1;
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(movie.Graph()));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(element);
        if (factory && g_str_equal(GST_OBJECT_NAME(factory), "avdec_mpeg4"))
            g_object_get(element, "max-threads", &threads, nullptr);
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
    if (threads == -1) GTEST_SKIP() << "the MPEG-4 clip was decoded by another decoder";
    EXPECT_EQ(threads, static_cast<int>(media::MachineDecoderThreads()));
}

}  // namespace
