#pragma once

// Loads element factories' plugins on a thread of its own. A decoder a job will plug soon may
// pull in dozens of libraries (libav's some sixty); loaded here as soon as the job knows it, it
// is in memory by the time the graph asks for it, instead of being loaded on the graph's
// streaming thread then while everything waits.

#include <gst/gst.h>

namespace media {

class PluginPreload {
public:
    // Queues the factory's plugin for loading unless it is loaded; returns at once. Plugins
    // load one after another, in the order asked for.
    static void Request(GstElementFactory* factory);

    // Whether the factory's plugin is in memory.
    static bool IsLoaded(GstElementFactory* factory);
};

}  // namespace media
