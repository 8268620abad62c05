#include "platform/system/ResourceLimits.h"

#include <malloc.h>

namespace resourcelimits {
namespace {

// Raises the soft limit of resource to needed when the hard one allows; the limit in force
// when it stays below.
std::optional<rlimit> Raise(int resource, rlim_t needed) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur >= needed) return std::nullopt;
    if (limit.rlim_max >= needed) {
        const rlim_t before = limit.rlim_cur;
        limit.rlim_cur = needed;
        if (setrlimit(resource, &limit) == 0) return std::nullopt;
        limit.rlim_cur = before;
    }
    return limit;
}

std::string Refusal(const std::string& amount, const std::string& most, const char* what,
                    const std::string& program, const std::string& needed) {
    return "only " + amount + " " + what + ", and " + most + " at the most; " + program +
           " needs " + needed;
}

}  // namespace

std::optional<std::string> EnsureFileHandles(const std::string& program, rlim_t needed) {
    const std::optional<rlimit> low = Raise(RLIMIT_NOFILE, needed);
    if (!low) return std::nullopt;
    return Refusal(std::to_string(low->rlim_cur), std::to_string(low->rlim_max),
                   "file handles may be open (ulimit -n)", program, std::to_string(needed));
}

std::optional<std::string> EnsureAddressSpace(const std::string& program, rlim_t needed) {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    // Before any thread: each would reserve an arena of its own, up to eight per core.
    mallopt(M_ARENA_MAX, kArenasUnderLimit);
    const std::optional<rlimit> low = Raise(RLIMIT_AS, needed);
    if (!low) return std::nullopt;
    const auto kib = [](rlim_t bytes) {
        return bytes == RLIM_INFINITY ? std::string("unlimited")
                                      : std::to_string(bytes / 1024) + " KiB";
    };
    return Refusal(kib(low->rlim_cur), kib(low->rlim_max),
                   "of address space may be used (ulimit -v)", program, kib(needed));
}

std::optional<std::string> EnsureStartLimits(const std::string& program) {
    if (auto refusal = EnsureFileHandles(program)) return refusal;
    return EnsureAddressSpace(program);
}

}  // namespace resourcelimits
