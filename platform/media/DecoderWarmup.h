#pragma once

// The decoders a reader that stops before them would have plugged, for the streams its caller
// decodes next: noted while the reader runs, loaded in the background once it is done. Loaded
// at once they would hold up the reader itself, since GStreamer loads one plugin at a time
// and the reader's parsers of its other streams wait for theirs.

#include <gst/gst.h>

#include <mutex>
#include <vector>

#include "platform/media/GstRef.h"

namespace media {

// The streams whose decoders are warmed.
enum class WarmDecoders { None = 0, Audio = 1, Video = 2, Both = 3 };

class DecoderWarmup {
public:
    explicit DecoderWarmup(WarmDecoders warm) : warm_(warm) {}

    // Notes the decoder offered for caps; from the reader's streaming threads.
    void Note(GstElementFactory* factory, const GstCaps* caps);

    // Asks for the noted decoders' plugins; returns at once.
    void Start();

private:
    // Whether a decoder for caps is one this warm-up asks for.
    static bool Wants(WarmDecoders warm, const GstCaps* caps);

    const WarmDecoders warm_;
    std::mutex mutex_;  // Note's threads and Start
    std::vector<ObjectRef<GstElementFactory>> noted_;
};

}  // namespace media
