#include "platform/media/ParsedStreams.h"

#include <cstring>

#include "platform/media/DecoderWarmup.h"

namespace media {
namespace {

// decodebin's answers to autoplug-select: expose a stream as it is, or go on plugging.
constexpr int kAutoplugExpose = 1;
constexpr int kAutoplugTry = 0;

}  // namespace

int StopBeforeDecoders(GstElement*, GstPad*, GstCaps* caps, GstElementFactory* factory,
                       gpointer data) {
    const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    if (!klass || !std::strstr(klass, "Decoder")) return kAutoplugTry;
    // decodebin offers the decoders best first: the first is the one a decoding graph plugs.
    if (data) static_cast<DecoderWarmup*>(data)->Note(factory, caps);
    return kAutoplugExpose;
}

ElementRef LinkWatchedSink(GstElement* reader, GstPad* pad, GstPadProbeCallback probe,
                           gpointer data) {
    ElementRef sink(gst_element_factory_make("fakesink", nullptr));
    if (!sink) return {};
    g_object_set(sink.get(), "sync", FALSE, nullptr);
    GstElement* graph = GST_ELEMENT(gst_element_get_parent(reader));
    if (!graph) return {};
    gst_bin_add(GST_BIN(graph), sink.get());
    gst_object_unref(graph);
    PadRef input(gst_element_get_static_pad(sink.get(), "sink"));
    gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_BUFFER, probe, data, nullptr);
    gst_pad_link(pad, input.get());
    gst_element_sync_state_with_parent(sink.get());
    return sink;
}

}  // namespace media
