#include "engine/graph/StreamParser.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include "engine/graph/GraphHelpers.h"

namespace {

// The encoder's output template caps.
media::CapsRef OutputCaps(GstElement* encoder) {
    media::PadRef output = media::FindPin(encoder, PadDirection::Output);
    if (!output) return {};
    return media::CapsRef(gst_pad_get_pad_template_caps(output.get()));
}

bool IsPicture(const GstCaps* caps) {
    for (guint i = 0; i < gst_caps_get_size(caps); ++i)
        if (std::strncmp(gst_structure_get_name(gst_caps_get_structure(caps, i)), "image/", 6) != 0)
            return false;
    return true;
}

// Some picture encoders mark their pictures as depending on the one before, which they never
// do: the muxer's index would then name no key frame at all.
GstPadProbeReturn MarkWhole(GstPad*, GstPadProbeInfo* info, gpointer) {
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DELTA_UNIT)) return GST_PAD_PROBE_OK;
    buffer = gst_buffer_make_writable(buffer);
    GST_BUFFER_FLAG_UNSET(buffer, GST_BUFFER_FLAG_DELTA_UNIT);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    return GST_PAD_PROBE_OK;
}

// libav's MPEG-4 encoder here gives its frames a time of 2^63 ns ("no time" in libav's
// terms, taken as a time): the muxer then holds the video back behind the whole sound, and a
// span whose sound cannot all wait in the queues never ends. Its frames come out in the
// order they went in, one for one, so each takes the time of the frame that went in: the
// earliest not yet given out, which is the decoding order's. Times cross the encoder as
// running times, as it may move its output segment (by 1000 hours, for reordered frames).
class EncoderTimes {
public:
    static void Watch(GstElement* encoder) {
        auto* times = new EncoderTimes;
        media::PadRef input = media::FindPin(encoder, PadDirection::Input);
        media::PadRef output = media::FindPin(encoder, PadDirection::Output);
        const auto watched = static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                          GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                                          GST_PAD_PROBE_TYPE_EVENT_FLUSH);
        gst_pad_add_probe(input.get(), watched, OnInput, times, Free);
        gst_pad_add_probe(output.get(), watched, OnOutput, times, nullptr);
    }

private:
    EncoderTimes() {
        gst_segment_init(&input_, GST_FORMAT_TIME);
        gst_segment_init(&output_, GST_FORMAT_TIME);
    }
    // A time no stream reaches: half of the clock's range.
    static bool Usable(GstClockTime time) {
        return GST_CLOCK_TIME_IS_VALID(time) && time < GstClockTime(G_MAXINT64);
    }
    static void Free(gpointer self) { delete static_cast<EncoderTimes*>(self); }

    // Keeps the segment an event carries; true when the event was one.
    static bool NoteEvent(GstPadProbeInfo* info, GstSegment& segment) {
        if (!(info->type & (GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH)))
            return false;
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            const GstSegment* carried = nullptr;
            gst_event_parse_segment(event, &carried);
            if (carried->format == GST_FORMAT_TIME) gst_segment_copy_into(carried, &segment);
        }
        return true;
    }

    static GstPadProbeReturn OnInput(GstPad*, GstPadProbeInfo* info, gpointer data) {
        auto* self = static_cast<EncoderTimes*>(data);
        std::lock_guard lock(self->mutex_);
        if (NoteEvent(info, self->input_)) {
            if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_STOP)
                self->waiting_.clear();
            return GST_PAD_PROBE_OK;
        }
        const GstClockTime time = gst_segment_to_running_time(
            &self->input_, GST_FORMAT_TIME, GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info)));
        if (!GST_CLOCK_TIME_IS_VALID(time)) return GST_PAD_PROBE_OK;
        // Kept sorted: a frame's decoding time is the earliest presentation time left.
        self->waiting_.insert(std::upper_bound(self->waiting_.begin(), self->waiting_.end(), time),
                              time);
        return GST_PAD_PROBE_OK;
    }

    static GstPadProbeReturn OnOutput(GstPad*, GstPadProbeInfo* info, gpointer data) {
        auto* self = static_cast<EncoderTimes*>(data);
        std::lock_guard lock(self->mutex_);
        if (NoteEvent(info, self->output_) || self->waiting_.empty()) return GST_PAD_PROBE_OK;
        const GstClockTime running = self->waiting_.front();
        self->waiting_.pop_front();
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (Usable(GST_BUFFER_DTS_OR_PTS(buffer))) return GST_PAD_PROBE_OK;
        const GstClockTime time =
            gst_segment_position_from_running_time(&self->output_, GST_FORMAT_TIME, running);
        if (!GST_CLOCK_TIME_IS_VALID(time)) return GST_PAD_PROBE_OK;
        buffer = gst_buffer_make_writable(buffer);
        // The muxer goes by the decoding order and keeps no presentation time; a frame that
        // an encoder set to reorder shows later than this, which nothing after it reads.
        GST_BUFFER_DTS(buffer) = GST_BUFFER_PTS(buffer) = time;
        GST_PAD_PROBE_INFO_DATA(info) = buffer;
        return GST_PAD_PROBE_OK;
    }

    std::mutex mutex_;  // the encoder's input and output may run on two threads
    GstSegment input_, output_;
    std::deque<GstClockTime> waiting_;  // running times of frames not yet given out
};

}  // namespace

std::string ParserFactoryFor(const GstCaps* caps) {
    if (!caps || gst_caps_is_any(caps) || gst_caps_is_empty(caps) || IsPicture(caps)) return {};
    GList* parsers =
        gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_PARSER, GST_RANK_MARGINAL);
    GList* fitting = gst_element_factory_list_filter(parsers, caps, GST_PAD_SINK, FALSE);
    fitting = g_list_sort(fitting, gst_plugin_feature_rank_compare_func);
    std::string factory;
    if (fitting) factory = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(fitting->data));
    gst_plugin_feature_list_free(fitting);
    gst_plugin_feature_list_free(parsers);
    return factory;
}

media::PadRef AddEncoderParser(GstBin* graph, GstElement* encoder, std::string* error) {
    EncoderTimes::Watch(encoder);
    media::PadRef output = media::FindPin(encoder, PadDirection::Output);
    media::CapsRef caps = OutputCaps(encoder);
    if (caps && !gst_caps_is_empty(caps.get()) && IsPicture(caps.get())) {
        gst_pad_add_probe(output.get(), GST_PAD_PROBE_TYPE_BUFFER, MarkWhole, nullptr, nullptr);
        return output;
    }
    const std::string factory = ParserFactoryFor(caps.get());
    if (factory.empty()) return output;

    media::ElementRef parser = AddFilter(graph, factory.c_str(), nullptr, error);
    if (!parser) return {};
    media::PadRef input = media::FindPin(parser.get(), PadDirection::Input);
    if (LinkOutcome linked = ConnectDirect(output.get(), input.get()); !linked) {
        if (error) *error = linked.error;
        return {};
    }
    return media::FindPin(parser.get(), PadDirection::Output);
}
