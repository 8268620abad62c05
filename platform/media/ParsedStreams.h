#pragma once

// Pieces of a decoding bin that parses and never decodes: its streams end in fake sinks whose
// buffers a probe watches, so a file is read for what its parsers say at the cost of reading.

#include <gst/gst.h>

#include "platform/media/GstRef.h"

namespace media {

// The streams whose decoders a reader that stops before them still has loaded in the
// background, for a job that decodes them next.
enum class WarmDecoders { None = 0, Audio = 1, Video = 2, Both = 3 };

// For decodebin's "autoplug-select": a decoder is never plugged; the stream is exposed as the
// parser left it. data, when not null, points to a WarmDecoders that outlives the reader: the
// plugin of the decoder that would have been plugged for such a stream is loaded meanwhile.
int StopBeforeDecoders(GstElement* bin, GstPad* pad, GstCaps* caps, GstElementFactory* factory,
                       gpointer data);

// Whether a decoder for caps is one the warm-up asks for.
bool WarmsDecoderFor(WarmDecoders warm, const GstCaps* caps);

// A fake sink added to the reader's parent bin, linked to pad, running as fast as it can,
// with probe on its buffers; null when it could not be made.
ElementRef LinkWatchedSink(GstElement* reader, GstPad* pad, GstPadProbeCallback probe,
                           gpointer data);

}  // namespace media
