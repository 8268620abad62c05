#include "platform/editing/MediaDet.h"

#include <gst/audio/audio.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/editing/Mp3Delay.h"
#include "platform/media/GstInit.h"
#include "platform/media/GstRef.h"
#include "platform/media/LengthRule.h"
#include "platform/media/MediaProbe.h"
#include "platform/media/ParsedStreams.h"
#include "platform/media/StateWait.h"
#include "platform/system/RegularFile.h"

namespace editing {
namespace {

// The frame size as GstVideoInfo reads the stream's caps; the discoverer's values when the
// caps do not parse.
void ReadFrameSize(const media::StreamFacts& stream, MediaDetFacts& facts) {
    facts.width = stream.width;
    facts.height = stream.height;
    media::CapsRef caps(gst_caps_from_string(stream.caps.c_str()));
    GstVideoInfo info;
    if (caps && gst_video_info_from_caps(&info, caps.get())) {
        facts.width = GST_VIDEO_INFO_WIDTH(&info);
        facts.height = GST_VIDEO_INFO_HEIGHT(&info);
        if (GST_VIDEO_INFO_FPS_D(&info) > 0 && GST_VIDEO_INFO_FPS_N(&info) > 0)
            facts.frameRate = double(GST_VIDEO_INFO_FPS_N(&info)) / GST_VIDEO_INFO_FPS_D(&info);
    }
    if (facts.width < 0) facts.width = -facts.width;
    if (facts.height < 0) facts.height = -facts.height;
}

// What the read-only probe collects from the streams' ends, on the graph's threads.
struct Collected {
    std::mutex mutex;
    std::vector<media::ElementRef> sinks;
    GstClockTime start = GST_CLOCK_TIME_NONE;  // the stream time of the earliest buffer
};

GstPadProbeReturn NoteStart(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer)) return GST_PAD_PROBE_OK;
    auto* collected = static_cast<Collected*>(data);
    GstClockTime streamTime = GST_CLOCK_TIME_NONE;
    if (GstEvent* event = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0)) {
        const GstSegment* segment = nullptr;
        gst_event_parse_segment(event, &segment);
        // A first buffer may lie a little before its segment's start (a transport stream's
        // sound before its picture): its stream time then counts back from the start's.
        guint64 time = 0;
        if (segment->format == GST_FORMAT_TIME &&
            gst_segment_to_stream_time_full(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer),
                                            &time) > 0)
            streamTime = time;
        gst_event_unref(event);
    }
    std::lock_guard lock(collected->mutex);
    if (GST_CLOCK_TIME_IS_VALID(streamTime))
        collected->start = std::min(collected->start, streamTime);
    return GST_PAD_PROBE_OK;
}

void AddStreamEnd(GstElement* reader, GstPad* pad, gpointer data) {
    auto* collected = static_cast<Collected*>(data);
    media::ElementRef sink = media::LinkWatchedSink(reader, pad, NoteStart, collected);
    if (!sink) return;
    std::lock_guard lock(collected->mutex);
    collected->sinks.push_back(std::move(sink));
}

gboolean MergeStreamTags(GstPad*, GstEvent** event, gpointer tags) {
    if (GST_EVENT_TYPE(*event) != GST_EVENT_TAG) return TRUE;
    GstTagList* list = nullptr;
    gst_event_parse_tag(*event, &list);
    if (gst_tag_list_get_scope(list) == GST_TAG_SCOPE_STREAM)
        gst_tag_list_insert(static_cast<GstTagList*>(tags), list, GST_TAG_MERGE_KEEP);
    return TRUE;
}

// One stream's facts as the discoverer reads them: sizes, rates and channels from its caps,
// its bit rate from its tags (from the format, for raw sound).
media::StreamFacts StreamOf(GstPad* pad) {
    media::StreamFacts stream;
    media::CapsRef caps(gst_pad_get_current_caps(pad));
    if (!caps || gst_caps_is_empty(caps.get())) return stream;
    const GstStructure* s = gst_caps_get_structure(caps.get(), 0);
    const char* name = gst_structure_get_name(s);
    GstTagList* tags = gst_tag_list_new_empty();
    gst_pad_sticky_events_foreach(pad, MergeStreamTags, tags);
    guint bitrate = 0;
    if (!gst_tag_list_get_uint(tags, GST_TAG_BITRATE, &bitrate))
        gst_tag_list_get_uint(tags, GST_TAG_NOMINAL_BITRATE, &bitrate);
    if (g_str_has_prefix(name, "video/") || g_str_has_prefix(name, "image/")) {
        stream.kind = media::StreamKind::Video;
        gst_structure_get_int(s, "width", &stream.width);
        gst_structure_get_int(s, "height", &stream.height);
        int num = 0, den = 0;
        if (gst_structure_get_fraction(s, "framerate", &num, &den) && den != 0)
            stream.frameRate = double(num) / double(den);
        gchar* orientation = nullptr;
        if (gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation))
            stream.turned = g_strcmp0(orientation, "rotate-0") != 0;
        g_free(orientation);
    } else if (g_str_has_prefix(name, "audio/")) {
        stream.kind = media::StreamKind::Audio;
        gst_structure_get_int(s, "rate", &stream.sampleRate);
        gst_structure_get_int(s, "channels", &stream.channels);
        // Only raw sound's bit rate follows from its format; compressed caps of more than
        // two channels name no positions, and reading them as raw sound warns of that.
        GstAudioInfo info;
        if (bitrate == 0 && gst_structure_has_name(s, "audio/x-raw") &&
            gst_audio_info_from_caps(&info, caps.get()))
            bitrate = guint(info.rate) * guint(info.channels) * guint(GST_AUDIO_INFO_DEPTH(&info));
    } else if (g_str_has_prefix(name, "text/") || g_str_has_prefix(name, "subpicture/") ||
               g_str_has_prefix(name, "application/x-ssa") ||
               g_str_has_prefix(name, "application/x-ass")) {
        stream.kind = media::StreamKind::Subtitle;
    }
    stream.bitRate = static_cast<int32_t>(bitrate);
    gst_tag_list_unref(tags);
    gchar* text = gst_caps_to_string(caps.get());
    stream.caps = text;
    g_free(text);
    return stream;
}

bool IsMp3(const media::StreamFacts& stream) {
    media::CapsRef caps(gst_caps_from_string(stream.caps.c_str()));
    if (!caps || gst_caps_is_empty(caps.get())) return false;
    const GstStructure* s = gst_caps_get_structure(caps.get(), 0);
    int version = 0, layer = 0;
    return gst_structure_has_name(s, "audio/mpeg") &&
           gst_structure_get_int(s, "mpegversion", &version) && version == 1 &&
           gst_structure_get_int(s, "layer", &layer) && layer == 3;
}

// Reads the streams up to their parsers, as far as the first of each reaches its end, without
// decoding anything: the containers and parsers say what the probe needs, the length as they
// estimate it. False when they do not say it all (the caller then asks the discoverer) or the
// file cannot be read.
bool ProbeParsed(const std::string& path, int timeoutMs, media::DecoderWarmup& warmup,
                 media::MediaFacts& found) {
    media::ElementRef graph(gst_pipeline_new(nullptr));
    media::ElementRef source(gst_element_factory_make("filesrc", nullptr));
    media::ElementRef reader(gst_element_factory_make("decodebin", nullptr));
    if (!graph || !source || !reader) return false;
    gst_bin_add_many(GST_BIN(graph.get()), source.get(), reader.get(), nullptr);
    g_object_set(source.get(), "location", path.c_str(), nullptr);
    if (!gst_element_link(source.get(), reader.get())) return false;
    Collected collected;
    g_signal_connect(reader.get(), "autoplug-select", G_CALLBACK(media::StopBeforeDecoders),
                     &warmup);
    g_signal_connect(reader.get(), "pad-added", G_CALLBACK(AddStreamEnd), &collected);

    bool prerolled = false;
    if (gst_element_set_state(graph.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE) {
        media::BusRef bus(gst_element_get_bus(graph.get()));
        const auto type = static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR);
        if (GstMessage* message = gst_bus_timed_pop_filtered(
                bus.get(), GstClockTime(timeoutMs) * GST_MSECOND, type)) {
            prerolled = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE;
            gst_message_unref(message);
        }
    }
    gint64 duration = -1;
    const bool estimated = prerolled &&
                           gst_element_query_duration(graph.get(), GST_FORMAT_TIME, &duration) &&
                           duration > 0;
    bool complete = prerolled;
    if (complete) {
        std::lock_guard lock(collected.mutex);
        if (estimated) found.duration = double(duration) / GST_SECOND;
        if (GST_CLOCK_TIME_IS_VALID(collected.start))
            found.start = double(collected.start) / GST_SECOND;
        for (const media::ElementRef& sink : collected.sinks) {
            media::PadRef pad(gst_element_get_static_pad(sink.get(), "sink"));
            const media::StreamFacts stream = StreamOf(pad.get());
            if ((stream.kind == media::StreamKind::Video &&
                 (stream.width <= 0 || stream.height <= 0)) ||
                (stream.kind == media::StreamKind::Audio &&
                 (stream.sampleRate <= 0 || stream.channels <= 0 || stream.bitRate <= 0)))
                complete = false;
            found.streams.push_back(stream);
        }
        complete = complete && !found.streams.empty();
    }
    // A lone MPEG audio stream may give no estimate yet: the length rule counts its frames.
    complete = complete && (found.duration > 0 || media::LengthRule::CountsFrames(found));
    media::ForceNull(graph.get());
    // Where the input starts holds even when the discoverer must tell the rest: it reads no
    // such thing.
    if (!complete) found = media::MediaFacts{.start = found.start};
    return complete;
}

}  // namespace

bool MediaDet::Probe(const std::string& path, MediaDetFacts& facts, std::string* error) {
    return Probe(RegularFile(path), path, facts, error);
}

bool MediaDet::Probe(const RegularFile& file, const std::string& path, MediaDetFacts& facts,
                     std::string* error) {
    facts = MediaDetFacts{};
    media::InitGStreamer();  // the first probe may come before any graph or discoverer
    // Only a regular file is handed to the decoders: a FIFO or a device would block them.
    if (!file.IsOpen()) {
        if (error)
            *error = "Cannot open " + path + ": " +
                     (file.Refusal().empty() ? "it is not a readable file" : file.Refusal()) + ".";
        return false;
    }
    media::MediaFacts found;
    const media::LengthRule lengthRule(timeoutMs_);
    double length = 0.0;
    media::DecoderWarmup warmup(warm_);
    const bool parsed = ProbeParsed(file.Location(), timeoutMs_, warmup, found);
    // The reader is down: its decoders load while the rest is read and the caller goes on.
    warmup.Start();
    if (parsed) length = lengthRule.Length(file, found);
    // The discoverer reads what the containers and parsers do not say, at a cost: it plugs
    // decoders, which loads their libraries.
    if (!(length > 0.0)) {
        media::MediaProbe probe(timeoutMs_);
        const double start = found.start;
        if (!probe.Probe(file, found)) {
            if (error) *error = "Cannot read " + path + ": " + probe.LastError();
            return false;
        }
        found.start = start;
        length = found.duration;  // by the length rule
    }
    // The rate of a lone stream is its size over its length: the true one, when counted.
    if (length > 0.0) found.duration = length;
    media::CheckLoneStreamRate(file, found);
    facts.length = length;
    facts.start = found.start;
    for (const media::StreamFacts& stream : found.streams) {
        if (stream.kind == media::StreamKind::Audio) ++facts.audioStreams;
        if (stream.kind == media::StreamKind::Video) ++facts.videoStreams;
        if (stream.kind == media::StreamKind::Audio && !facts.hasAudio) {
            facts.hasAudio = true;
            facts.sampleRate = stream.sampleRate;
            facts.channels = stream.channels;
            facts.kbps = stream.bitRate > 0 ? stream.bitRate / 1000 : 0;
        } else if (stream.kind == media::StreamKind::Video && !facts.hasVideo) {
            facts.hasVideo = true;
            facts.frameRate = stream.frameRate;
            facts.turned = stream.turned;
            ReadFrameSize(stream, facts);
        }
    }
    // A lone MP3 starts after the delay its encoder's tag tells of, as other players count it.
    const auto audio = std::find_if(found.streams.begin(), found.streams.end(), [](auto& stream) {
        return stream.kind == media::StreamKind::Audio;
    });
    if (facts.audioStreams == 1 && facts.videoStreams == 0 && IsMp3(*audio))
        facts.start += TaggedMp3Delay(file.Descriptor());
    return true;
}

}  // namespace editing
