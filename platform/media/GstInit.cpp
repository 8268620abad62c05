#include "platform/media/GstInit.h"

#include <gst/gst.h>
#include <malloc.h>

#include <mutex>

namespace media {

namespace {

// Frames of a large picture are megabytes each. glibc raises its mapping threshold to the
// size of the first such block freed, and from then on frames are carved out of the heaps of
// the streaming threads, which keep them after a pipeline goes: every opened file would
// leave the memory of its frames behind. A fixed threshold gives each frame its own mapping,
// returned whole when it is freed.
constexpr int kFrameMappingBytes = 128 * 1024;

}  // namespace

void InitGStreamer() {
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, kFrameMappingBytes);
        gst_init(nullptr, nullptr);
    });
}

}  // namespace media
