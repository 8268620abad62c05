#include "platform/media/RegistrySeed.h"

#include <dirent.h>
#include <glib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "platform/system/Paths.h"
#include "platform/system/RegularFile.h"

namespace media {

namespace {

// A registry of every plugin a desktop has installed is a few megabytes.
constexpr uint64_t kMostRegistryBytes = 64ull * 1024 * 1024;

bool IsRegistryName(const std::string& name) {
    constexpr std::string_view prefix = "registry.", suffix = ".bin";
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

std::vector<std::string> RegistryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        if (IsRegistryName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

}  // namespace

int SeedRegistry(const std::string& seedFolder, const std::string& cacheFolder) {
    int copied = 0;
    for (const std::string& name : RegistryNames(seedFolder)) {
        const std::string target = paths::Join(cacheFolder, name);
        struct stat existing {};
        if (lstat(target.c_str(), &existing) == 0) continue;
        std::string bytes;
        if (RegularFile::ReadWhole(paths::Join(seedFolder, name), kMostRegistryBytes, bytes) !=
            RegularFile::Status::Ok)
            continue;
        if (paths::EnsureFolder(cacheFolder) && atomicfile::Write(target, bytes.data(), bytes.size()))
            ++copied;
    }
    return copied;
}

void SeedUserRegistry() {
    for (const char* variable : {"GST_REGISTRY", "GST_REGISTRY_1_0"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return;
    }
    // GStreamer's own place for it, by GLib's rule for the cache folder.
    SeedRegistry(paths::Join(paths::ProgramFolder(), kRegistrySeedFolder),
                 paths::Join(g_get_user_cache_dir(), "gstreamer-1.0"));
}

}  // namespace media
