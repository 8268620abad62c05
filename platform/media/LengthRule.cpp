#include "platform/media/LengthRule.h"

#include <gst/gst.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/media/GstInit.h"
#include "platform/media/GstRef.h"
#include "platform/media/ParsedStreams.h"
#include "platform/media/StateWait.h"

namespace media {
namespace {

bool IsMpegAudio(const GstCaps* caps) {
    if (!caps || gst_caps_is_empty(caps)) return false;
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    int version = 0;
    return gst_structure_has_name(s, "audio/mpeg") &&
           gst_structure_get_int(s, "mpegversion", &version) && version == 1;
}

// What the count collects on the graph's threads.
struct Count {
    std::mutex mutex;
    std::vector<ElementRef> sinks;
    GstClockTime reached = 0;  // the end of the last frame passed on
};

GstPadProbeReturn NoteFrameEnd(GstPad*, GstPadProbeInfo* info, gpointer data) {
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer) || !GST_BUFFER_DURATION_IS_VALID(buffer))
        return GST_PAD_PROBE_OK;
    auto* count = static_cast<Count*>(data);
    std::lock_guard lock(count->mutex);
    count->reached = std::max(count->reached, GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer));
    return GST_PAD_PROBE_OK;
}

void AddStreamEnd(GstElement* reader, GstPad* pad, gpointer data) {
    auto* count = static_cast<Count*>(data);
    media::ElementRef sink = media::LinkWatchedSink(reader, pad, NoteFrameEnd, count);
    if (!sink) return;
    std::lock_guard lock(count->mutex);
    count->sinks.push_back(std::move(sink));
}

bool LoneMpegAudio(Count& count) {
    std::lock_guard lock(count.mutex);
    if (count.sinks.size() != 1) return false;
    PadRef pad(gst_element_get_static_pad(count.sinks.front().get(), "sink"));
    CapsRef caps(gst_pad_get_current_caps(pad.get()));
    return IsMpegAudio(caps.get());
}

// The first of the types asked for that the bus carries within timeoutMs; none when it
// carried none.
GstMessageType Await(GstElement* graph, GstMessageType wanted, int timeoutMs) {
    BusRef bus(gst_element_get_bus(graph));
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus.get(), GstClockTime(timeoutMs) * GST_MSECOND, wanted);
    if (!message) return GST_MESSAGE_UNKNOWN;
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    gst_message_unref(message);
    return type;
}

}  // namespace

bool LengthRule::CountsFrames(const MediaFacts& probed) {
    if (probed.streams.size() != 1 || probed.streams.front().kind != StreamKind::Audio)
        return false;
    InitGStreamer();
    CapsRef caps(gst_caps_from_string(probed.streams.front().caps.c_str()));
    return IsMpegAudio(caps.get());
}

double LengthRule::Length(const RegularFile& file, const MediaFacts& probed) const {
    const double estimate = probed.duration > 0.0 ? probed.duration : 0.0;
    if (!CountsFrames(probed)) return estimate;
    const double counted = CountedLength(file);
    return counted > 0.0 ? counted : estimate;
}

double LengthRule::CountedLength(const RegularFile& file) const {
    if (!file.IsOpen()) return 0.0;
    InitGStreamer();
    ElementRef graph(gst_pipeline_new(nullptr));
    ElementRef source(gst_element_factory_make("filesrc", nullptr));
    ElementRef reader(gst_element_factory_make("decodebin", nullptr));
    if (!graph || !source || !reader) return 0.0;
    gst_bin_add_many(GST_BIN(graph.get()), source.get(), reader.get(), nullptr);
    g_object_set(source.get(), "location", file.Location().c_str(), nullptr);
    if (!gst_element_link(source.get(), reader.get())) return 0.0;
    Count count;
    g_signal_connect(reader.get(), "autoplug-select", G_CALLBACK(media::StopBeforeDecoders),
                     nullptr);
    g_signal_connect(reader.get(), "pad-added", G_CALLBACK(AddStreamEnd), &count);

    double length = 0.0;
    const auto prerolled = static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR);
    const auto ended = static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
    if (gst_element_set_state(graph.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE &&
        Await(graph.get(), prerolled, timeoutMs_) == GST_MESSAGE_ASYNC_DONE &&
        LoneMpegAudio(count) &&
        gst_element_set_state(graph.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE &&
        Await(graph.get(), ended, timeoutMs_) == GST_MESSAGE_EOS) {
        std::lock_guard lock(count.mutex);
        length = double(count.reached) / GST_SECOND;
    }
    // The graph's threads are gone before the count they write to.
    ForceNull(graph.get());
    return length;
}

}  // namespace media
