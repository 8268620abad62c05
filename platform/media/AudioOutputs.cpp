#include "platform/media/AudioOutputs.h"

#include <mutex>

#include "platform/media/GstInit.h"
#include "platform/media/GstRef.h"

namespace media {
namespace {

// What the automatic output took, when it has been asked; guarded by defaultLock.
std::mutex defaultLock;
std::string defaultFactory;

// The sink the automatic output settled on: the one child it holds once it is READY.
std::string ChildFactory(GstElement* automatic) {
    std::string name;
    GstIterator* children = gst_bin_iterate_elements(GST_BIN(automatic));
    GValue item = G_VALUE_INIT;
    if (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
        GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        if (factory) name = GST_OBJECT_NAME(factory);
        g_value_unset(&item);
    }
    gst_iterator_free(children);
    return name;
}

template <typename Visit>
void ForEachAudioSink(Visit visit) {
    InitGStreamer();
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Sink", nullptr);
    GList* devices = gst_device_monitor_get_devices(monitor);
    for (GList* item = devices; item; item = item->next) {
        auto* device = GST_DEVICE(item->data);
        gchar* name = gst_device_get_display_name(device);
        const bool more = visit(device, std::string(name ? name : ""));
        g_free(name);
        if (!more) break;
    }
    g_list_free_full(devices, gst_object_unref);
    gst_object_unref(monitor);
}

}  // namespace

std::vector<std::string> AudioOutputs::Names() {
    std::vector<std::string> names;
    ForEachAudioSink([&](GstDevice*, const std::string& name) {
        names.push_back(name);
        return true;
    });
    return names;
}

GstElement* AudioOutputs::CreateSink(const std::string& name) {
    if (name == kAutodetectDevice) return nullptr;
    GstElement* sink = nullptr;
    ForEachAudioSink([&](GstDevice* device, const std::string& deviceName) {
        if (deviceName != name) return true;
        sink = gst_device_create_element(device, nullptr);
        return sink == nullptr;
    });
    return sink;
}

void AudioOutputs::ChooseDefault() {
    if (!DefaultFactory().empty()) return;
    InitGStreamer();
    ElementRef automatic(gst_element_factory_make("autoaudiosink", nullptr));
    std::string chosen = "fakesink";
    if (automatic) {
        if (gst_element_set_state(automatic.get(), GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) {
            const std::string child = ChildFactory(automatic.get());
            if (!child.empty()) chosen = child;
        }
        gst_element_set_state(automatic.get(), GST_STATE_NULL);
    }
    const std::lock_guard lock(defaultLock);
    defaultFactory = chosen;
}

std::string AudioOutputs::DefaultFactory() {
    const std::lock_guard lock(defaultLock);
    return defaultFactory;
}

GstElement* AudioOutputs::CreateDefaultSink() {
    const std::string factory = DefaultFactory();
    if (factory.empty()) return nullptr;
    GstElement* sink = gst_element_factory_make(factory.c_str(), nullptr);
    // A sink that drops the sound must still keep time, or the picture would run ahead.
    if (sink && factory == "fakesink") g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

}  // namespace media
