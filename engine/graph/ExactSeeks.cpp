#include "engine/graph/ExactSeeks.h"

#include <gst/video/video.h>

#include <cstring>
#include <mutex>

#include "engine/graph/GraphHelpers.h"
#include "platform/media/GstRef.h"

namespace {

// The demuxers whose exact seeks start or end too late or too soon, and how much earlier
// and later they are sought.
struct LateSeeker {
    const char* factory;
    GstClockTime lead, tail;
    // Whether its segments' stream time holds after a seek; the others' buffer times are
    // their streams' own clock, which their first segment takes as the stream time too (a
    // seek to 0 makes the transport stream demuxer count from its first reading instead).
    bool keepsTime;
    // Whether the lead is for the sound alone: a graph that decodes only pictures starts at
    // the key frame before the time asked, not at one up to a group of pictures earlier.
    bool leadForSound;
};
constexpr LateSeeker kLateSeekers[] = {
    // From the byte of the time asked: back past the key frame before it.
    {"mpegpsdemux", ExactSeeks::kLead, ExactSeeks::kTail, false, false},
    {"tsdemux", ExactSeeks::kLead, ExactSeeks::kTail, false, false},
    // From the sound's frame at the time asked: an MP3 frame takes part of its data from the
    // frames before it, and the decoder gives silence for the first ones after a seek.
    {"avidemux", GST_SECOND, ExactSeeks::kTail, false, true},
    // Up to the last sound frame that starts before the end: an AAC frame's 21 ms short; and
    // from the frame at the time asked, which an AAC decoder needs the one before to finish.
    {"qtdemux", GST_SECOND / 5, ExactSeeks::kTail, true, true},
    // The same for Matroska and WebM: an Opus or AAC frame across the end is left out, and an
    // Opus decoder needs 80 ms before the start to get its first samples right.
    {"matroskademux", GST_SECOND / 5, ExactSeeks::kTail, true, true},
};

const LateSeeker* LateSeekerOf(GstElementFactory* factory) {
    const char* name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
    for (const LateSeeker& seeker : kLateSeekers)
        if (std::strcmp(name, seeker.factory) == 0) return &seeker;
    return nullptr;
}

bool DecodesVideo(GstElementFactory* factory) {
    const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    return klass && std::strstr(klass, "Decoder") && std::strstr(klass, "Video");
}

}  // namespace

// The last seek one demuxer was asked, as asked and as made; shared by its outputs.
struct ExactSeeks::Seek {
    std::mutex mutex;  // outputs' streaming threads and the seeking thread
    GstClockTime lead = 0, tail = 0;
    bool keepsTime = false;
    guint32 seqnum = GST_SEQNUM_INVALID;
    gint64 start = -1, stop = -1;  // as asked
};

void ExactSeeks::Watch(GstBin* graph, Reads reads) {
    // Once a graph: a second watch would move the seeks twice.
    constexpr char kWatched[] = "korc-exact-seeks-watched";
    if (g_object_get_data(G_OBJECT(graph), kWatched)) return;
    g_object_set_data(G_OBJECT(graph), kWatched, graph);
    g_signal_connect(graph, "deep-element-added", G_CALLBACK(OnElementAdded),
                     GINT_TO_POINTER(static_cast<int>(reads)));
}

void ExactSeeks::OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer reads) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory) return;
    if (DecodesVideo(factory)) {
        const media::PadRef output = media::FindPin(element, PadDirection::Output);
        if (!output) return;
        gst_pad_add_probe(output.get(),
                          static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                       GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                                       GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                          OnDecodedFrame, new Decoded,
                          [](gpointer data) { delete static_cast<Decoded*>(data); });
        return;
    }
    const LateSeeker* seeker = LateSeekerOf(factory);
    if (!seeker) return;
    // Freed with the demuxer.
    auto* seek = new Seek;
    const bool sound = GPOINTER_TO_INT(reads) == static_cast<int>(Reads::SoundAndPictures);
    seek->lead = seeker->leadForSound && !sound ? 0 : seeker->lead;
    seek->tail = seeker->tail;
    seek->keepsTime = seeker->keepsTime;
    g_object_set_data_full(G_OBJECT(element), "korc-seek-lead", seek,
                           [](gpointer data) { delete static_cast<Seek*>(data); });
    g_signal_connect(element, "pad-added", G_CALLBACK(OnDemuxerPad), seek);
}

GstPadProbeReturn ExactSeeks::OnDecodedFrame(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    auto* decoded = static_cast<Decoded*>(data);
    if (!(info->type & GST_PAD_PROBE_TYPE_BUFFER)) {
        // A new stretch of frames: the times start over.
        const GstEventType type = GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info));
        if (type == GST_EVENT_SEGMENT || type == GST_EVENT_FLUSH_STOP)
            decoded->last = GST_CLOCK_TIME_NONE;
        return GST_PAD_PROBE_OK;
    }
    GstBuffer* frame = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!GST_BUFFER_PTS_IS_VALID(frame) || !GST_BUFFER_DURATION_IS_VALID(frame))
        return GST_PAD_PROBE_OK;
    media::CapsRef caps(gst_pad_get_current_caps(pad));
    GstVideoInfo video;
    if (!caps || !gst_video_info_from_caps(&video, caps.get()) || video.fps_n <= 0 ||
        video.fps_d <= 0)
        return GST_PAD_PROBE_OK;
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_UNDEFINED);
    if (GstEvent* event = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0)) {
        const GstSegment* current = nullptr;
        gst_event_parse_segment(event, &current);
        gst_segment_copy_into(current, &segment);
        gst_event_unref(event);
    }
    if (segment.format != GST_FORMAT_TIME || segment.rate <= 0.0) return GST_PAD_PROBE_OK;
    const GstClockTime whole = gst_util_uint64_scale_int(GST_SECOND, video.fps_d, video.fps_n);
    // The decoder cuts a frame that began before the segment to the segment's start; one
    // cut to less than half of a frame's time showed mostly before the span.
    if (GST_BUFFER_DURATION(frame) * 2 < whole && segment.start > 0 &&
        GST_BUFFER_PTS(frame) == segment.start)
        return GST_PAD_PROBE_DROP;
    if (!decoded->constantRate) decoded->constantRate = KeepsFrameRate(pad);
    const GstClockTime next =
        GST_CLOCK_TIME_IS_VALID(decoded->last) ? decoded->last + whole : GST_CLOCK_TIME_NONE;
    if (*decoded->constantRate && GST_CLOCK_TIME_IS_VALID(next) && GST_BUFFER_PTS(frame) != next &&
        GST_CLOCK_DIFF(next, GST_BUFFER_PTS(frame)) < GstClockTimeDiff(kNearby) &&
        GST_CLOCK_DIFF(GST_BUFFER_PTS(frame), next) < GstClockTimeDiff(kNearby)) {
        // Put where the one before says, it may fall past the segment's end: then it is no
        // frame of the span.
        if (GST_CLOCK_TIME_IS_VALID(segment.stop) && next >= segment.stop)
            return GST_PAD_PROBE_DROP;
        frame = gst_buffer_make_writable(frame);
        GST_BUFFER_PTS(frame) = next;
        GST_PAD_PROBE_INFO_DATA(info) = frame;
    }
    decoded->last = GST_BUFFER_PTS(frame);
    return GST_PAD_PROBE_OK;
}

bool ExactSeeks::KeepsFrameRate(GstPad* output) {
    GstElement* decoder = gst_pad_get_parent_element(output);
    if (!decoder) return false;
    const media::PadRef input = media::FindPin(decoder, PadDirection::Input);
    gst_object_unref(decoder);
    return input && MpegVideoVersion(input.get()) > 0;
}

void ExactSeeks::OnDemuxerPad(GstElement*, GstPad* pad, gpointer seek) {
    if (!GST_PAD_IS_SRC(pad)) return;
    gst_pad_add_probe(pad,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_UPSTREAM |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      OnDemuxerEvent, seek, nullptr);
}

GstPadProbeReturn ExactSeeks::OnDemuxerEvent(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* seek = static_cast<Seek*>(data);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEEK) {
        gdouble rate = 1.0;
        GstFormat format = GST_FORMAT_UNDEFINED;
        GstSeekFlags flags = GST_SEEK_FLAG_NONE;
        GstSeekType startType = GST_SEEK_TYPE_NONE, stopType = GST_SEEK_TYPE_NONE;
        gint64 start = -1, stop = -1;
        gst_event_parse_seek(event, &rate, &format, &flags, &startType, &start, &stopType, &stop);
        // Only a seek to the exact time; one to a key frame (a copy's) is left as asked.
        if (format != GST_FORMAT_TIME || rate <= 0.0 || startType != GST_SEEK_TYPE_SET ||
            start < 0 || !(flags & GST_SEEK_FLAG_ACCURATE))
            return GST_PAD_PROBE_OK;
        const gint64 lead = start > gint64(seek->lead) ? start - gint64(seek->lead) : 0;
        const gint64 tail =
            stopType == GST_SEEK_TYPE_SET && stop >= 0 ? stop + gint64(seek->tail) : stop;
        {
            std::lock_guard lock(seek->mutex);
            seek->seqnum = gst_event_get_seqnum(event);
            seek->start = start;
            seek->stop = stopType == GST_SEEK_TYPE_SET ? stop : -1;
        }
        GstEvent* earlier =
            gst_event_new_seek(rate, format, flags, startType, lead, stopType, tail);
        gst_event_set_seqnum(earlier, gst_event_get_seqnum(event));
        gst_event_unref(event);
        GST_PAD_PROBE_INFO_DATA(info) = earlier;
        return GST_PAD_PROBE_OK;
    }
    if (GST_EVENT_TYPE(event) != GST_EVENT_SEGMENT) return GST_PAD_PROBE_OK;
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    std::lock_guard lock(seek->mutex);
    if (segment->format != GST_FORMAT_TIME || seek->start < 0 ||
        gst_event_get_seqnum(event) != seek->seqnum || GstClockTime(seek->start) < segment->start)
        return GST_PAD_PROBE_OK;
    // The segment of the seek made, back to the times asked, in the buffers' time.
    const GstClockTimeDiff offset =
        seek->keepsTime ? GstClockTimeDiff(segment->start) - GstClockTimeDiff(segment->time) : 0;
    GstSegment asked = *segment;
    asked.time = GstClockTime(seek->start);
    asked.start = asked.position = GstClockTime(seek->start + offset);
    if (seek->stop >= 0) asked.stop = GstClockTime(seek->stop + offset);
    GstEvent* replacement = gst_event_new_segment(&asked);
    gst_event_set_seqnum(replacement, gst_event_get_seqnum(event));
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = replacement;
    return GST_PAD_PROBE_OK;
}
