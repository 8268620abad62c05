#include "platform/media/PluginPreload.h"

namespace media {
namespace {

void LoadOne(gpointer factory, gpointer) {
    if (GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory)))
        gst_object_unref(loaded);
    gst_object_unref(factory);
}

// One thread, kept for the process: GStreamer loads one plugin at a time anyway.
GThreadPool* Loader() {
    static GThreadPool* const pool = g_thread_pool_new(LoadOne, nullptr, 1, FALSE, nullptr);
    return pool;
}

}  // namespace

bool PluginPreload::IsLoaded(GstElementFactory* factory) {
    GstPlugin* plugin = gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(factory));
    if (!plugin) return true;  // a static element: nothing to load
    const bool loaded = gst_plugin_is_loaded(plugin);
    gst_object_unref(plugin);
    return loaded;
}

void PluginPreload::Request(GstElementFactory* factory) {
    if (!factory || IsLoaded(factory)) return;
    g_thread_pool_push(Loader(), gst_object_ref(factory), nullptr);
}

}  // namespace media
