#pragma once

// How many threads a playback graph's video decoder may run. A frame-threaded decoder keeps
// a picture in flight per thread, each with its own references: at 1080p every thread past
// the fourth costs tens of megabytes for speed a player showing one stream does not need.

#include <gst/gst.h>

typedef struct _GstDiscoverer GstDiscoverer;

namespace media {

// The decoder threads for a machine of this many cores: all of them up to four.
unsigned DecoderThreads(unsigned cores);

// The decoder threads for this machine.
unsigned MachineDecoderThreads();

// A video decoder that lets its threads be set gets this many; any other element is left
// alone.
void LimitDecoderThreads(GstElement* element, unsigned threads);

// Every video decoder the discoverer plugs from now on decodes on one thread: it decodes one
// picture, and more threads would only make it wait for, and hold, more pictures.
void ProbeOnOneThread(GstDiscoverer* discoverer);

}  // namespace media
