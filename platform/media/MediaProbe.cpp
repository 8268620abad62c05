#include "platform/media/MediaProbe.h"

#include <gst/pbutils/pbutils.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/media/DecoderThreads.h"
#include "platform/media/ErrorText.h"
#include "platform/media/GstInit.h"
#include "platform/media/LengthRule.h"

namespace media {
namespace {

struct CodecFourCC {
    const char* media;
    int version;  // mpegversion when non-zero
    char code[5];
};

const CodecFourCC kCodecs[] = {
    {"image/jpeg", 0, "MJPG"},   {"video/mpeg", 4, "MP4V"},      {"video/mpeg", 2, "MPG2"},
    {"video/mpeg", 1, "MPG1"},   {"video/x-h264", 0, "H264"},    {"video/x-h265", 0, "HEVC"},
    {"video/x-divx", 0, "DIVX"}, {"video/x-xvid", 0, "XVID"},    {"video/x-msmpeg", 0, "MP43"},
    {"video/x-vp8", 0, "VP80"},  {"video/x-vp9", 0, "VP90"},     {"video/x-theora", 0, "THEO"},
    {"video/x-dv", 0, "DVSD"},   {"video/x-huffyuv", 0, "HFYU"},
};

uint32_t FromText(const char* text) {
    if (!text || std::char_traits<char>::length(text) != 4) return 0;
    return MakeFourCC(text[0], text[1], text[2], text[3]);
}

// How the tags say to turn or mirror the pictures: anything but "rotate-0" turns them, and
// the quarter turns ("rotate-90", "flip-rotate-270", ...) show them on their side.
void ReadOrientation(const GstTagList* tags, StreamFacts& facts) {
    gchar* orientation = nullptr;
    if (!tags || !gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation)) return;
    facts.turned = g_strcmp0(orientation, "rotate-0") != 0;
    facts.sideways = g_str_has_suffix(orientation, "-90") || g_str_has_suffix(orientation, "-270");
    g_free(orientation);
}

StreamFacts VideoFacts(GstDiscovererVideoInfo* info) {
    StreamFacts facts;
    facts.kind = StreamKind::Video;
    facts.width = static_cast<int32_t>(gst_discoverer_video_info_get_width(info));
    facts.height = static_cast<int32_t>(gst_discoverer_video_info_get_height(info));
    const guint num = gst_discoverer_video_info_get_framerate_num(info);
    const guint den = gst_discoverer_video_info_get_framerate_denom(info);
    facts.frameRate = den != 0 ? double(num) / double(den) : 0.0;
    facts.bitDepth = static_cast<int32_t>(gst_discoverer_video_info_get_depth(info));
    facts.bitRate = static_cast<int32_t>(gst_discoverer_video_info_get_bitrate(info));
    ReadOrientation(gst_discoverer_stream_info_get_tags(GST_DISCOVERER_STREAM_INFO(info)), facts);
    return facts;
}

int32_t TagRate(const GstTagList* tags, const char* tag) {
    guint rate = 0;
    if (!tags || !gst_tag_list_get_uint(tags, tag, &rate)) return 0;
    return static_cast<int32_t>(std::min<guint>(rate, INT32_MAX));
}

// The rate the stream's tags state, measured or nominal; for uncompressed sound the one its
// format gives. The depth the discoverer gives a compressed stream is its decoder's output,
// which says nothing of the stream.
StreamFacts AudioFacts(GstDiscovererAudioInfo* info) {
    StreamFacts facts;
    facts.kind = StreamKind::Audio;
    facts.sampleRate = static_cast<int32_t>(gst_discoverer_audio_info_get_sample_rate(info));
    facts.channels = static_cast<int32_t>(gst_discoverer_audio_info_get_channels(info));
    const GstTagList* tags = gst_discoverer_stream_info_get_tags(GST_DISCOVERER_STREAM_INFO(info));
    facts.bitRate = TagRate(tags, GST_TAG_BITRATE);
    if (facts.bitRate == 0) facts.bitRate = TagRate(tags, GST_TAG_NOMINAL_BITRATE);
    CapsRef caps(gst_discoverer_stream_info_get_caps(GST_DISCOVERER_STREAM_INFO(info)));
    const auto depth = static_cast<int64_t>(gst_discoverer_audio_info_get_depth(info));
    if (facts.bitRate == 0 && caps && gst_caps_get_size(caps.get()) > 0 &&
        gst_structure_has_name(gst_caps_get_structure(caps.get(), 0), "audio/x-raw")) {
        facts.bitRate = static_cast<int32_t>(
            std::min<int64_t>(int64_t(facts.sampleRate) * facts.channels * depth, INT32_MAX));
    }
    return facts;
}

// MPEG audio (MP1, MP2, MP3): its parser states the first frame's rate, which a variable
// rate need not keep.
bool IsMpegAudio(const std::string& capsText) {
    CapsRef caps(gst_caps_from_string(capsText.c_str()));
    if (!caps || gst_caps_get_size(caps.get()) == 0) return false;
    const GstStructure* s = gst_caps_get_structure(caps.get(), 0);
    int version = 0;
    return gst_structure_has_name(s, "audio/mpeg") &&
           gst_structure_get_int(s, "mpegversion", &version) && version == 1;
}

// The bytes of a file without a leading ID3v2 tag and a trailing ID3v1 one: players skip
// them, and the pictures a tag may hold are no sound.
uint64_t StreamBytes(int fd, uint64_t size) {
    uint64_t start = 0, end = size;
    unsigned char head[10];
    // The tag's size in four bytes of seven bits, and a footer when its flag says so.
    if (::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
        std::memcmp(head, "ID3", 3) == 0 && ((head[6] | head[7] | head[8] | head[9]) & 0x80) == 0) {
        start = 10 +
                (uint64_t(head[6]) << 21 | uint64_t(head[7]) << 14 | uint64_t(head[8]) << 7 |
                 uint64_t(head[9])) +
                ((head[5] & 0x10) ? 10 : 0);
    }
    char tail[3];
    if (size >= 128 && ::pread(fd, tail, sizeof tail, off_t(size - 128)) == ssize_t(sizeof tail) &&
        std::memcmp(tail, "TAG", 3) == 0)
        end = size - 128;
    return end > start ? end - start : 0;
}

}  // namespace

uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

uint32_t FourCCFromCaps(const GstCaps* caps) {
    if (!caps || gst_caps_get_size(caps) == 0) return 0;
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    const char* name = gst_structure_get_name(s);
    if (g_str_equal(name, "video/x-raw")) return FromText(gst_structure_get_string(s, "format"));
    int version = 0;
    gst_structure_get_int(s, "mpegversion", &version);
    for (const CodecFourCC& codec : kCodecs) {
        if (g_str_equal(name, codec.media) && (codec.version == 0 || codec.version == version))
            return FromText(codec.code);
    }
    return 0;
}

void CheckLoneStreamRate(const RegularFile& file, MediaFacts& facts) {
    if (facts.streams.size() != 1 || facts.streams[0].kind != StreamKind::Audio) return;
    StreamFacts& stream = facts.streams[0];
    if (stream.bitRate > 0 && !IsMpegAudio(stream.caps)) return;
    const uint64_t bytes = file.IsOpen() ? StreamBytes(file.Descriptor(), file.Size()) : 0;
    if (!(facts.duration > 0) || bytes == 0) return;
    const double average = double(bytes) * 8 / facts.duration;
    // Headers and the last frame's padding put a constant rate's average a little off.
    if (std::abs(average - stream.bitRate) <= 0.02 * stream.bitRate) return;
    stream.bitRate = static_cast<int32_t>(std::min(std::round(average), double(INT32_MAX)));
}

MediaProbe::MediaProbe(int timeoutMs) : timeoutMs_(timeoutMs) {
    InitGStreamer();
    GError* error = nullptr;
    discoverer_ = gst_discoverer_new(GstClockTime(timeoutMs) * GST_MSECOND, &error);
    if (discoverer_) ProbeOnOneThread(discoverer_);
    if (error) {
        lastError_ = ErrorText(error);
        g_error_free(error);
    }
}

MediaProbe::~MediaProbe() {
    if (discoverer_) g_object_unref(discoverer_);
}

bool MediaProbe::Probe(const std::string& path, MediaFacts& facts) {
    return Probe(RegularFile(path), facts);
}

bool MediaProbe::Probe(const RegularFile& file, MediaFacts& facts) {
    facts = MediaFacts{};
    lastError_ = file.IsOpen() ? std::string() : file.Refusal();
    if (!discoverer_ || !file.IsOpen()) return false;
    GError* error = nullptr;
    const std::string uri = file.Uri();
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer_, uri.c_str(), &error);
    if (error) {
        lastError_ = ErrorText(error);
        g_error_free(error);
    }
    if (!info) return false;
    const bool ok = gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK;
    if (ok) {
        const GstClockTime duration = gst_discoverer_info_get_duration(info);
        facts.duration = GST_CLOCK_TIME_IS_VALID(duration) ? double(duration) / GST_SECOND : 0.0;
        GList* streams = gst_discoverer_info_get_stream_list(info);
        for (GList* item = streams; item; item = item->next) {
            auto* stream = static_cast<GstDiscovererStreamInfo*>(item->data);
            if (GST_IS_DISCOVERER_CONTAINER_INFO(stream)) continue;
            // A tag wrapped around a stream (an MP3's ID3 tag) is no stream of its own.
            if (GstDiscovererStreamInfo* inner = gst_discoverer_stream_info_get_next(stream)) {
                gst_discoverer_stream_info_unref(inner);
                continue;
            }
            StreamFacts one;
            if (GST_IS_DISCOVERER_VIDEO_INFO(stream)) {
                one = VideoFacts(GST_DISCOVERER_VIDEO_INFO(stream));
            } else if (GST_IS_DISCOVERER_AUDIO_INFO(stream)) {
                one = AudioFacts(GST_DISCOVERER_AUDIO_INFO(stream));
            } else if (GST_IS_DISCOVERER_SUBTITLE_INFO(stream)) {
                one.kind = StreamKind::Subtitle;
            }
            if (GstCaps* caps = gst_discoverer_stream_info_get_caps(stream)) {
                if (one.kind == StreamKind::Video) one.fourCC = FourCCFromCaps(caps);
                gchar* text = gst_caps_to_string(caps);
                one.caps = text;
                g_free(text);
                gst_caps_unref(caps);
            }
            facts.streams.push_back(one);
        }
        gst_discoverer_stream_info_list_free(streams);
        // The discoverer's duration of a lone MPEG audio stream is an estimate from its first
        // frames: the length rule counts them, and the rate is over the counted length.
        facts.duration = LengthRule(timeoutMs_).Length(file, facts);
        CheckLoneStreamRate(file, facts);
    } else if (lastError_.empty()) {
        lastError_ = "not a media file";
    }
    gst_discoverer_info_unref(info);
    if (!ok) facts = MediaFacts{};
    return ok;
}

}  // namespace media
