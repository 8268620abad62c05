#include "engine/output/WrittenSpan.h"

#include <gst/audio/audio.h>

#include <algorithm>

#include "platform/media/GstRef.h"
#include "platform/media/PadLookup.h"

WrittenSpan::~WrittenSpan() {
    if (muxer_) {
        if (padAdded_) g_signal_handler_disconnect(muxer_, padAdded_);
        gst_object_unref(muxer_);
    }
    for (Stream& stream : streams_) {
        gst_pad_remove_probe(stream.pad, stream.probe);
        gst_object_unref(stream.pad);
    }
}

void WrittenSpan::Watch(const ProgressGraph& graph) {
    if (graph.positionSource) {
        muxer_ = GST_ELEMENT(gst_object_ref(graph.positionSource));
        padAdded_ =
            g_signal_connect(muxer_, "pad-added", G_CALLBACK(&WrittenSpan::OnPadAdded), this);
        GstIterator* pads = gst_element_iterate_sink_pads(muxer_);
        GValue item = G_VALUE_INIT;
        while (gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
            WatchPad(GST_PAD(g_value_get_object(&item)));
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(pads);
        return;
    }
    if (!GST_IS_BIN(graph.pipeline)) return;
    GstIterator* sinks = gst_bin_iterate_sinks(GST_BIN(graph.pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(sinks, &item) == GST_ITERATOR_OK) {
        if (const media::PadRef pad = media::FindPin(GST_ELEMENT(g_value_get_object(&item)),
                                                     media::PadDirection::Input))
            WatchPad(pad.get());
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(sinks);
}

void WrittenSpan::WatchPad(GstPad* pad) {
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SINK) return;
    std::lock_guard lock(mutex_);
    Stream stream;
    stream.pad = GST_PAD(gst_object_ref(pad));
    gst_segment_init(&stream.segment, GST_FORMAT_TIME);
    stream.probe = gst_pad_add_probe(
        pad,
        static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST |
                                     GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        &WrittenSpan::OnData, this, nullptr);
    streams_.push_back(stream);
}

void WrittenSpan::OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
    static_cast<WrittenSpan*>(self)->WatchPad(pad);
}

GstPadProbeReturn WrittenSpan::OnData(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    auto* self = static_cast<WrittenSpan*>(data);
    std::unique_lock lock(self->mutex_);
    auto stream = std::find_if(self->streams_.begin(), self->streams_.end(),
                               [pad](const Stream& s) { return s.pad == pad; });
    if (stream == self->streams_.end()) return GST_PAD_PROBE_OK;
    if (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            const GstSegment* segment = nullptr;
            gst_event_parse_segment(event, &segment);
            if (segment->format == GST_FORMAT_TIME)
                gst_segment_copy_into(segment, &stream->segment);
        }
        return GST_PAD_PROBE_OK;
    }
    // The running time a buffer starts at, or none.
    auto startOf = [&](GstBuffer* buffer) {
        const GstClockTime time =
            GST_BUFFER_PTS_IS_VALID(buffer) ? GST_BUFFER_PTS(buffer) : GST_BUFFER_DTS(buffer);
        return GST_CLOCK_TIME_IS_VALID(time)
                   ? gst_segment_to_running_time(&stream->segment, GST_FORMAT_TIME, time)
                   : GST_CLOCK_TIME_NONE;
    };
    auto note = [&](GstBuffer* buffer) {
        const GstClockTime start = startOf(buffer);
        if (!GST_CLOCK_TIME_IS_VALID(start)) return;
        const GstClockTime duration = GST_BUFFER_DURATION(buffer);
        const GstClockTime end = start + (GST_CLOCK_TIME_IS_VALID(duration) ? duration : 0);
        if (!GST_CLOCK_TIME_IS_VALID(stream->first) || start < stream->first) stream->first = start;
        stream->end = std::max(stream->end, end);
        if (GST_CLOCK_TIME_IS_VALID(duration))
            stream->duration += duration;
        else
            stream->timed = false;
    };
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (GST_CLOCK_TIME_IS_VALID(self->cut_)) {
            if (stream->ended) return GST_PAD_PROBE_DROP;
            const GstClockTime start = startOf(buffer);
            GstBuffer* kept = GST_CLOCK_TIME_IS_VALID(start) ? self->KeepBefore(pad, buffer, start)
                                                             : gst_buffer_ref(buffer);
            if (!kept) {
                // The stream ends here; the event goes in on this thread, without the lock
                // its own passage through this probe takes.
                stream->ended = true;
                lock.unlock();
                gst_pad_send_event(pad, gst_event_new_eos());
                return GST_PAD_PROBE_DROP;
            }
            gst_buffer_unref(buffer);
            GST_PAD_PROBE_INFO_DATA(info) = buffer = kept;
        }
        note(buffer);
        ++stream->buffers;
    } else if (GstBufferList* list = GST_PAD_PROBE_INFO_BUFFER_LIST(info)) {
        for (guint i = 0; i < gst_buffer_list_length(list); ++i) note(gst_buffer_list_get(list, i));
        ++stream->buffers;
    }
    return GST_PAD_PROBE_OK;
}

GstBuffer* WrittenSpan::KeepBefore(GstPad* pad, GstBuffer* buffer, GstClockTime start) const {
    if (start >= cut_) return nullptr;
    const GstClockTime duration = GST_BUFFER_DURATION(buffer);
    if (!GST_CLOCK_TIME_IS_VALID(duration) || start + duration <= cut_)
        return gst_buffer_ref(buffer);
    // Raw sound that runs past the end is cut there; a picture or a coded frame is whole.
    media::CapsRef caps(gst_pad_get_current_caps(pad));
    GstAudioInfo audio;
    if (!caps || !gst_audio_info_from_caps(&audio, caps.get()) ||
        GST_AUDIO_INFO_FORMAT(&audio) == GST_AUDIO_FORMAT_ENCODED)
        return gst_buffer_ref(buffer);
    const guint64 keep =
        gst_util_uint64_scale(cut_ - start, GST_AUDIO_INFO_RATE(&audio), GST_SECOND);
    if (keep == 0) return nullptr;
    GstBuffer* piece =
        gst_buffer_copy_region(buffer, GST_BUFFER_COPY_ALL, 0, keep * GST_AUDIO_INFO_BPF(&audio));
    GST_BUFFER_DURATION(piece) = cut_ - start;
    return piece;
}

void WrittenSpan::EndAtFurthest() {
    std::lock_guard lock(mutex_);
    GstClockTime furthest = 0;
    for (const Stream& stream : streams_) furthest = std::max(furthest, stream.end);
    cut_ = furthest;
}

size_t WrittenSpan::Streams() const {
    std::lock_guard lock(mutex_);
    return streams_.size();
}

double WrittenSpan::Seconds() const {
    std::lock_guard lock(mutex_);
    // A stream's seconds are those of its buffers, where each says its own: a copy's frames
    // run in the order they are decoded, and their times leave gaps where frames were left out.
    // An input the writer was given but never fed leaves the file with a stream of nothing.
    GstClockTime shortest = GST_CLOCK_TIME_NONE;
    for (const Stream& stream : streams_) {
        const GstClockTime span = !GST_CLOCK_TIME_IS_VALID(stream.first) ? 0
                                  : stream.end > stream.first            ? stream.end - stream.first
                                                                         : 0;
        shortest = std::min(shortest, stream.timed ? stream.duration : span);
    }
    return GST_CLOCK_TIME_IS_VALID(shortest) ? double(shortest) / GST_SECOND : 0.0;
}

uint64_t WrittenSpan::Buffers() const {
    std::lock_guard lock(mutex_);
    uint64_t buffers = 0;
    for (const Stream& stream : streams_) buffers += stream.buffers;
    return buffers;
}

std::string WrittenSpan::Reached() const {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const Stream& stream : streams_) {
        // The stream's kind by what it carries, or by the muxer's name for its input.
        media::CapsRef caps(gst_pad_get_current_caps(stream.pad));
        const char* type = caps && gst_caps_get_size(caps.get()) > 0
                               ? gst_structure_get_name(gst_caps_get_structure(caps.get(), 0))
                               : GST_PAD_NAME(stream.pad);
        const char* kind = g_str_has_prefix(type, "video") || g_str_has_prefix(type, "image")
                               ? "video"
                           : g_str_has_prefix(type, "audio") ? "sound"
                                                             : "stream";
        if (!text.empty()) text += ", ";
        if (stream.buffers == 0 || !GST_CLOCK_TIME_IS_VALID(stream.first)) {
            text += std::string("no ") + kind + " arrived";
            continue;
        }
        const auto seconds = static_cast<long>(
            (stream.end > stream.first ? stream.end - stream.first : 0) / GST_SECOND);
        text += std::string("the ") + kind + " reached " + std::to_string(seconds) + " s";
    }
    return text;
}
