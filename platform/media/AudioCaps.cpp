#include "platform/media/AudioCaps.h"

#include <gst/audio/audio.h>

namespace media {

CapsRef RawAudioCaps(int rate, int channels, const char* sampleFormat) {
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, rate, "channels",
                                        G_TYPE_INT, channels, nullptr);
    if (sampleFormat) gst_caps_set_simple(caps, "format", G_TYPE_STRING, sampleFormat, nullptr);
    if (channels > 2)
        gst_caps_set_simple(caps, "channel-mask", GST_TYPE_BITMASK,
                            gst_audio_channel_get_fallback_mask(channels), nullptr);
    return CapsRef(caps);
}

}  // namespace media
