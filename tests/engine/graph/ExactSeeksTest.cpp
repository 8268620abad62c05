// A watched graph's exact seek starts its demuxer early enough for the sound's decoder, and
// no earlier when the graph decodes only pictures: a still then decodes from the key frame
// before its time, not from a whole group of pictures before that.

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "engine/graph/ExactSeeks.h"
#include "platform/media/GstInit.h"
#include "platform/media/GstRef.h"
#include "platform/media/StateWait.h"
#include "support/MediaGenerator.h"
#include "support/TempEnvironment.h"

namespace {

// The first picture the demuxer hands on after the seek.
struct FirstAfterSeek {
    std::mutex mutex;
    bool prerolled = false;  // a picture reached the sink before the seek
    bool armed = false;
    GstClockTime pts = GST_CLOCK_TIME_NONE;
};

GstPadProbeReturn OnPicture(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* first = static_cast<FirstAfterSeek*>(data);
    std::lock_guard lock(first->mutex);
    first->prerolled = true;
    if (first->armed && !GST_CLOCK_TIME_IS_VALID(first->pts))
        first->pts = GST_BUFFER_DTS_OR_PTS(GST_PAD_PROBE_INFO_BUFFER(info));
    return GST_PAD_PROBE_OK;
}

void OnDemuxedPad(GstElement* demuxer, GstPad* pad, gpointer data) {
    GstElement* graph = GST_ELEMENT(gst_element_get_parent(demuxer));
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(graph), sink);
    GstPad* input = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(input, GST_PAD_PROBE_TYPE_BUFFER, OnPicture, data, nullptr);
    gst_pad_link(pad, input);
    gst_object_unref(input);
    gst_element_sync_state_with_parent(sink);
    gst_object_unref(graph);
}

// Seeks the file's demuxer exactly to seconds in a graph watched for reads; the time of the
// first picture it then hands on, in seconds (-1 when none came).
double FirstPictureAfterSeek(const std::string& path, const char* demuxer, ExactSeeks::Reads reads,
                             double seconds) {
    media::ElementRef graph(gst_pipeline_new(nullptr));
    ExactSeeks::Watch(GST_BIN(graph.get()), reads);
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* demux = gst_element_factory_make(demuxer, nullptr);
    if (!source || !demux) return -1;
    gst_bin_add_many(GST_BIN(graph.get()), source, demux, nullptr);
    g_object_set(source, "location", path.c_str(), nullptr);
    gst_element_link(source, demux);
    FirstAfterSeek first;
    g_signal_connect(demux, "pad-added", G_CALLBACK(OnDemuxedPad), &first);
    gst_element_set_state(graph.get(), GST_STATE_PAUSED);
    // The sink comes with the demuxer's pad, after the graph went to PAUSED.
    const auto seen = [&](bool FirstAfterSeek::*flag) {
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard lock(first.mutex);
                if (first.*flag) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    if (!seen(&FirstAfterSeek::prerolled)) return -1;
    {
        std::lock_guard lock(first.mutex);
        first.armed = true;
    }
    const bool sought = gst_element_seek(
        graph.get(), 1.0, GST_FORMAT_TIME,
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
        static_cast<gint64>(seconds * GST_SECOND), GST_SEEK_TYPE_NONE, -1);
    gst_element_get_state(graph.get(), nullptr, nullptr, 10 * GST_SECOND);
    media::ForceNull(graph.get());
    std::lock_guard lock(first.mutex);
    return sought && GST_CLOCK_TIME_IS_VALID(first.pts) ? double(first.pts) / GST_SECOND : -1;
}

class ExactSeeksTest : public TempFolderTest {};

TEST_F(ExactSeeksTest, OnlyAGraphWithSoundIsSoughtBeforeTheKeyFrameOfTheTime) {
    media::InitGStreamer();
    // Key frames every second: a seek to 3 s finds one right there, and one lead earlier
    // (a second for AVI, a fifth for MP4) falls into the group that starts at 2 s.
    const std::string avi = env_.Path("keys.avi"), mp4 = env_.Path("keys.mp4");
    ASSERT_TRUE(media::MakeIndexedVideo(avi, 6.0, 10, 1));
    ASSERT_TRUE(media::RunFfmpeg({"-i", avi, "-c", "copy", mp4}));
    using Reads = ExactSeeks::Reads;
    const struct {
        const std::string& path;
        const char* demuxer;
        Reads reads;
        double first;
    } cases[] = {
        {avi, "avidemux", Reads::PicturesOnly, 3.0},
        {avi, "avidemux", Reads::SoundAndPictures, 2.0},
        {mp4, "qtdemux", Reads::PicturesOnly, 3.0},
        {mp4, "qtdemux", Reads::SoundAndPictures, 2.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(FirstPictureAfterSeek(c.path, c.demuxer, c.reads, 3.0), c.first, 0.01)
            << c.demuxer << (c.reads == Reads::PicturesOnly ? " pictures only" : " with sound");
    }
}

}  // namespace
