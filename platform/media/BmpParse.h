#pragma once

// A parser for BMP pictures: GStreamer has none, so its BMP decoder would get a file in the
// source's blocks and find no picture in any of them. This hands it each picture whole, the
// length taken from the file header, and tells its size in the caps.

#include <gst/base/gstbaseparse.h>

G_BEGIN_DECLS

#define KALVOR_TYPE_BMP_PARSE (kalvor_bmp_parse_get_type())
G_DECLARE_FINAL_TYPE(KalvorBmpParse, kalvor_bmp_parse, KALVOR, BMP_PARSE, GstBaseParse)

G_END_DECLS

namespace media {

inline constexpr char kBmpParseFactory[] = "kalvorbmpparse";

// Registers the parser inside this program, once, so that the decoding bins plug it before
// the decoder; false when the factory is not available.
bool RegisterBmpParse();

}  // namespace media
