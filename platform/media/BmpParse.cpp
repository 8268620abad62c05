#include "platform/media/BmpParse.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/media/GstInit.h"

struct _KalvorBmpParse {
    GstBaseParse parent;
    gint width;  // as last put in the caps; 0 before the first picture
    gint height;
};

G_DEFINE_TYPE(KalvorBmpParse, kalvor_bmp_parse, GST_TYPE_BASE_PARSE)

namespace {

// The file header, the info header's length and both sides (16-bit in the OS/2 header).
constexpr gsize kHeadBytes = 26;

uint32_t Le16(const guint8* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const guint8* p) { return Le16(p) | Le16(p + 2) << 16; }

GstStaticPadTemplate sinkTemplate =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("image/bmp"));
GstStaticPadTemplate srcTemplate = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS("image/bmp, parsed = (boolean) true"));

gboolean Start(GstBaseParse* parse) {
    KalvorBmpParse* self = KALVOR_BMP_PARSE(parse);
    self->width = self->height = 0;
    gst_base_parse_set_min_frame_size(parse, kHeadBytes);
    return TRUE;
}

void TellSize(KalvorBmpParse* self, gint width, gint height) {
    GstPad* src = GST_BASE_PARSE_SRC_PAD(self);
    if (width == self->width && height == self->height && gst_pad_has_current_caps(src)) return;
    GstCaps* caps =
        gst_caps_new_simple("image/bmp", "width", G_TYPE_INT, width, "height", G_TYPE_INT, height,
                            "parsed", G_TYPE_BOOLEAN, TRUE, nullptr);
    gst_pad_set_caps(src, caps);
    gst_caps_unref(caps);
    self->width = width;
    self->height = height;
}

GstFlowReturn HandleFrame(GstBaseParse* parse, GstBaseParseFrame* frame, gint* skipsize) {
    GstMapInfo map;
    if (!gst_buffer_map(frame->buffer, &map, GST_MAP_READ)) return GST_FLOW_ERROR;
    const gsize have = map.size;
    const bool draining = GST_BASE_PARSE_DRAINING(parse);
    // Bytes that start no picture (what trails the last one) have nothing to show.
    if (have < kHeadBytes || map.data[0] != 'B' || map.data[1] != 'M') {
        gst_buffer_unmap(frame->buffer, &map);
        *skipsize = static_cast<gint>(have);
        return GST_FLOW_OK;
    }
    const uint32_t length = Le32(map.data + 2);
    const bool os2 = Le32(map.data + 14) == 12;
    const int64_t width =
        os2 ? int64_t(Le16(map.data + 18)) : int64_t(int32_t(Le32(map.data + 18)));
    const int64_t height =
        os2 ? int64_t(Le16(map.data + 20)) : int64_t(int32_t(Le32(map.data + 22)));
    gst_buffer_unmap(frame->buffer, &map);

    // A header that does not say the length leaves the picture to the end of the stream.
    const bool known = length >= kHeadBytes && length <= uint32_t(INT_MAX);
    if (!draining && (!known || have < length)) {
        if (known) gst_base_parse_set_min_frame_size(parse, length);
        return GST_FLOW_OK;
    }
    gst_base_parse_set_min_frame_size(parse, kHeadBytes);
    // A file cut short goes on as it is: the decoder says whether it holds a picture.
    const gsize size = known && have >= length ? length : have;
    GstMapInfo head;
    std::string fault;
    if (gst_buffer_map(frame->buffer, &head, GST_MAP_READ)) {
        fault = media::BmpSizeFault(head.data, head.size, size);
        gst_buffer_unmap(frame->buffer, &head);
    }
    if (!fault.empty()) {
        // A decoder handed such a header fails with a reason that names no fault of the file.
        GST_ELEMENT_ERROR(parse, STREAM, DECODE, ("The picture's %s.", fault.c_str()), (nullptr));
        return GST_FLOW_ERROR;
    }
    // Rows stored top-down have a negative height.
    TellSize(KALVOR_BMP_PARSE(parse), gint(std::min<int64_t>(width, INT_MAX)),
             gint(std::min<int64_t>(std::llabs(height), INT_MAX)));
    return gst_base_parse_finish_frame(parse, frame, static_cast<gint>(size));
}

gboolean AddToPlugin(GstPlugin* plugin) {
    return gst_element_register(plugin, media::kBmpParseFactory, GST_RANK_PRIMARY + 1,
                                KALVOR_TYPE_BMP_PARSE);
}

}  // namespace

static void kalvor_bmp_parse_class_init(KalvorBmpParseClass* klass) {
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_add_static_pad_template(element, &srcTemplate);
    gst_element_class_set_static_metadata(element, "BMP parser", "Codec/Parser/Image",
                                          "Hands each BMP picture on whole", "Kalvor");
    GstBaseParseClass* parse = GST_BASE_PARSE_CLASS(klass);
    parse->start = Start;
    parse->handle_frame = HandleFrame;
}

static void kalvor_bmp_parse_init(KalvorBmpParse* self) { self->width = self->height = 0; }

namespace media {

bool RegisterBmpParse() {
    static std::once_flag once;
    std::call_once(once, [] {
        InitGStreamer();
        gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "kalvorbmp",
                                   "BMP pictures for the decoding bins", AddToPlugin, "0.1.0",
                                   "unknown", "kalvorbmp", "Kalvor", "Kalvor");
    });
    GstElementFactory* factory = gst_element_factory_find(kBmpParseFactory);
    if (!factory) return false;
    gst_object_unref(factory);
    return true;
}

std::string BmpSizeFault(const uint8_t* head, size_t headBytes, uint64_t fileBytes) {
    if (headBytes < 26 || head[0] != 'B' || head[1] != 'M') return {};
    const uint32_t header = Le32(head + 14);
    const bool os2 = header == 12;
    if (!os2 && (header < 40 || headBytes < 34)) return {};
    const int64_t width = os2 ? int64_t(Le16(head + 18)) : int64_t(int32_t(Le32(head + 18)));
    const int64_t height = os2 ? int64_t(Le16(head + 20)) : int64_t(int32_t(Le32(head + 22)));
    const uint32_t bits = Le16(head + (os2 ? 24 : 28));
    const uint32_t compression = os2 ? 0 : Le32(head + 30);
    // Bit fields (3 and 6) keep plain rows; run lengths, JPEG and PNG have no fixed length.
    if ((compression != 0 && compression != 3 && compression != 6) || bits == 0 || bits > 32)
        return {};
    const uint64_t stride = (uint64_t(std::llabs(width)) * bits + 31) / 32 * 4;
    uint64_t rows = 0;
    const bool fits = !__builtin_mul_overflow(stride, uint64_t(std::llabs(height)), &rows) &&
                      rows <= UINT64_MAX - Le32(head + 10) && rows + Le32(head + 10) <= fileBytes;
    if (fits) return {};
    return "header says " + std::to_string(std::llabs(width)) + " x " +
           std::to_string(std::llabs(height)) + " pixels, more than the file holds";
}

}  // namespace media
