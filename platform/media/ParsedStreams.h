#pragma once

// Pieces of a decoding bin that parses and never decodes: its streams end in fake sinks whose
// buffers a probe watches, so a file is read for what its parsers say at the cost of reading.

#include <gst/gst.h>

#include "platform/media/GstRef.h"

namespace media {

// For decodebin's "autoplug-select": a decoder is never plugged; the stream is exposed as the
// parser left it. data, when not null, is a DecoderWarmup that outlives the reader: the
// decoder that would have been plugged is noted there.
int StopBeforeDecoders(GstElement* bin, GstPad* pad, GstCaps* caps, GstElementFactory* factory,
                       gpointer data);

// A fake sink added to the reader's parent bin, linked to pad, running as fast as it can,
// with probe on its buffers; null when it could not be made.
ElementRef LinkWatchedSink(GstElement* reader, GstPad* pad, GstPadProbeCallback probe,
                           gpointer data);

}  // namespace media
