#include "platform/media/GstInit.h"

#include <gst/gst.h>
#include <malloc.h>

#include <mutex>

#include "platform/media/RegistrySeed.h"

namespace media {

namespace {

// Frames of a large picture are megabytes each. glibc raises its mapping threshold to the
// size of the first such block freed, and from then on frames are carved out of the heaps of
// the streaming threads, which keep them after a pipeline goes: every opened file would
// leave the memory of its frames behind. A fixed threshold gives each frame its own mapping,
// returned whole when it is freed.
constexpr int kFrameMappingBytes = 128 * 1024;
// Every graph starts streaming threads of its own, and glibc gives each new thread a heap of
// its own, up to eight per core; what each heap keeps after its thread has ended adds up
// over the files opened. A few heaps shared by all threads keep that small.
constexpr int kHeaps = 4;

}  // namespace

void ConfigureHeap() {
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, kFrameMappingBytes);
        mallopt(M_ARENA_MAX, kHeaps);
    });
}

void InitGStreamer() {
    static std::once_flag once;
    std::call_once(once, [] {
        ConfigureHeap();
        SeedUserRegistry();
        gst_init(nullptr, nullptr);
    });
}

}  // namespace media
