#pragma once

// Raw sound of a rate and a channel count, as a filter or a track's restriction asks for it.
// Past two channels the caps name the channels' places too (the usual ones for the count):
// without them the converters cannot mix a stereo source into a 5.1 output, nor 5.1 into
// stereo, and the stream stops.

#include "platform/media/GstRef.h"

namespace media {

// sampleFormat: "S16LE" and the like, or null for any.
CapsRef RawAudioCaps(int rate, int channels, const char* sampleFormat = nullptr);

}  // namespace media
