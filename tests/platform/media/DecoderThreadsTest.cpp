// A frame-threaded decoder holds pictures per thread: the playback graph's decoders are held
// to a few threads and the probe's to one, which must reach the decoders the discoverer
// plugs deep inside its own pipeline.

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/media/DecoderThreads.h"
#include "platform/media/GstInit.h"
#include "platform/media/GstRef.h"
#include "support/MediaGenerator.h"
#include "support/TempEnvironment.h"

namespace {

TEST(DecoderThreads, AllCoresUpToFourAndADecoderTakesTheLimit) {
    const std::pair<unsigned, unsigned> cases[] = {{0, 1}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {64, 4}};
    for (const auto& [cores, threads] : cases) EXPECT_EQ(media::DecoderThreads(cores), threads) << cores;

    media::InitGStreamer();
    media::ElementRef decoder(gst_element_factory_make("avdec_mpeg4", nullptr));
    if (!decoder) GTEST_SKIP() << "no MPEG-4 decoder";
    media::LimitDecoderThreads(decoder.get(), 3);
    int threads = 0;
    g_object_get(decoder.get(), "max-threads", &threads, nullptr);
    EXPECT_EQ(threads, 3);
}

// What the discoverer's MPEG-4 decoders were set to when they were added, seen by a handler
// connected after the probe's own.
std::vector<int> ProbeThreads(GstDiscoverer* discoverer, const std::string& uri) {
    static std::vector<int> seen;
    seen.clear();
    auto added = +[](GstBin*, GstBin*, GstElement* element, gpointer) {
        GstElementFactory* factory = gst_element_get_factory(element);
        if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "avdec_mpeg4") != 0) return;
        int threads = -1;
        g_object_get(element, "max-threads", &threads, nullptr);
        seen.push_back(threads);
    };
    auto source = +[](GstElement*, GstElement* element, gpointer handler) {
        GstObject* top = GST_OBJECT(element);
        while (GST_OBJECT_PARENT(top)) top = GST_OBJECT_PARENT(top);
        if (!g_object_get_data(G_OBJECT(top), "test-watched")) {
            g_object_set_data(G_OBJECT(top), "test-watched", GINT_TO_POINTER(1));
            g_signal_connect(top, "deep-element-added", G_CALLBACK(handler), nullptr);
        }
    };
    g_signal_connect(discoverer, "source-setup", G_CALLBACK(source), reinterpret_cast<gpointer>(added));
    for (int i = 0; i < 2; ++i) {
        GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri.c_str(), nullptr);
        if (info) gst_discoverer_info_unref(info);
    }
    return seen;
}

class ProbeThreadsTest : public TempFolderTest {};

TEST_F(ProbeThreadsTest, TheProbesDecodersRunOnOneThreadForEveryFileItProbes) {
    const std::string avi = env_.Path("clip.avi");
    ASSERT_TRUE(media::MakeAvi(avi, {.seconds = 1.0, .width = 160, .height = 120,
                                     .video = media::VideoCodec::Mpeg4}));
    media::InitGStreamer();
    gchar* uri = gst_filename_to_uri(avi.c_str(), nullptr);
    GstDiscoverer* plain = gst_discoverer_new(5 * GST_SECOND, nullptr);
    GstDiscoverer* limited = gst_discoverer_new(5 * GST_SECOND, nullptr);
    media::ProbeOnOneThread(limited);
    const std::vector<int> automatic = ProbeThreads(plain, uri);
    const std::vector<int> one = ProbeThreads(limited, uri);
    g_object_unref(plain);
    g_object_unref(limited);
    g_free(uri);
    if (automatic.empty()) GTEST_SKIP() << "the MPEG-4 clip was decoded by another decoder";
    EXPECT_EQ(automatic, (std::vector<int>{0, 0}));  // the decoder's own choice
    EXPECT_EQ(one, (std::vector<int>{1, 1}));        // also on the second file, same pipeline
}

}  // namespace
