#pragma once

// What either program needs of the system's limits, looked at before any library under it
// starts: below a few dozen file handles the X connection, GStreamer's threads and D-Bus hang
// or crash before the program could say a word, and under an address-space limit the malloc
// arena each new thread reserves (64 MiB of address space apiece) runs it out long before
// memory does, so that a thread cannot be made and a library crashes.

#include <sys/resource.h>

#include <optional>
#include <string>

namespace resourcelimits {

// A program's own files and sockets, a playing graph, a probe beside it and the hand-over
// connections it holds at once, with room to spare.
inline constexpr rlim_t kFileHandles = 128;
// A program's libraries, a graph and its threads' stacks with few arenas, with room to spare.
inline constexpr rlim_t kAddressSpace = rlim_t(1) << 30;
// The malloc arenas kept under an address-space limit.
inline constexpr int kArenasUnderLimit = 4;

// Raises the soft limit of file handles to needed when the hard limit allows it; otherwise
// why program ("the player", "korc") cannot run.
std::optional<std::string> EnsureFileHandles(const std::string& program,
                                             rlim_t needed = kFileHandles);
// Under an address-space limit: keeps malloc to kArenasUnderLimit arenas and raises the soft
// limit to needed bytes when the hard limit allows it; otherwise why program cannot run.
std::optional<std::string> EnsureAddressSpace(const std::string& program,
                                              rlim_t needed = kAddressSpace);
// Both, file handles first.
std::optional<std::string> EnsureStartLimits(const std::string& program);

}  // namespace resourcelimits
