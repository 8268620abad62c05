#include "platform/media/DecoderThreads.h"

#include <algorithm>
#include <thread>

namespace media {

namespace {

constexpr unsigned kMostThreads = 4;
constexpr char kWatched[] = "kalvor-decoder-threads";

void OnProbeElement(GstBin*, GstBin*, GstElement* element, gpointer) {
    LimitDecoderThreads(element, 1);
}

// The discoverer tells of its source only; its pipeline, the source's topmost parent, is
// watched once for the decoders it adds.
void OnProbeSource(GstElement*, GstElement* source, gpointer) {
    GstObject* top = GST_OBJECT(source);
    while (GST_OBJECT_PARENT(top)) top = GST_OBJECT_PARENT(top);
    if (!GST_IS_BIN(top) || g_object_get_data(G_OBJECT(top), kWatched)) return;
    g_object_set_data(G_OBJECT(top), kWatched, GINT_TO_POINTER(1));
    g_signal_connect(top, "deep-element-added", G_CALLBACK(OnProbeElement), nullptr);
}

}  // namespace

unsigned DecoderThreads(unsigned cores) { return std::clamp(cores, 1u, kMostThreads); }

unsigned MachineDecoderThreads() { return DecoderThreads(std::thread::hardware_concurrency()); }

void LimitDecoderThreads(GstElement* element, unsigned threads) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory || !gst_element_factory_list_is_type(factory, GST_ELEMENT_FACTORY_TYPE_DECODER |
                                                                  GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO))
        return;
    GParamSpec* spec = g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads");
    if (!spec || spec->value_type != G_TYPE_INT) return;
    g_object_set(element, "max-threads", static_cast<int>(threads), nullptr);
}

void ProbeOnOneThread(GstDiscoverer* discoverer) {
    g_signal_connect(discoverer, "source-setup", G_CALLBACK(OnProbeSource), nullptr);
}

}  // namespace media
