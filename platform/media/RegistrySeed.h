#pragma once

// GStreamer's plugin registry, made by the build. With no registry in the user's cache,
// gst_init scans every installed plugin in a helper process (half a second and more) before
// anything plays. The build leaves the registry it made in the program folder; a start that
// finds none in the cache copies it there first, and GStreamer then updates that copy for
// whatever plugin changed since, as it does any registry.

#include <string>

namespace media {

// The folder of the program's registry, under the program folder.
constexpr char kRegistrySeedFolder[] = "gstreamer-1.0";

// Copies each registry file (registry.*.bin) of seedFolder that cacheFolder lacks into it.
// Anything already under a name there is left alone, so is a seed that is no regular file
// or implausibly large. Returns how many were copied.
int SeedRegistry(const std::string& seedFolder, const std::string& cacheFolder);

// The start's seeding: the program folder's registry into GStreamer's own place in the
// user's cache; nothing when the environment names a registry file of its own.
void SeedUserRegistry();

}  // namespace media
