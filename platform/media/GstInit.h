#pragma once

namespace media {

// The heap settings large frames need (below), once per process. mallopt is not safe while
// other threads allocate: a program that starts GStreamer on a thread of its own calls this
// first, before any thread exists.
void ConfigureHeap();

// gst_init once per process, from whichever part of a program needs GStreamer first; the
// heap is configured first when it was not yet.
void InitGStreamer();

}  // namespace media
