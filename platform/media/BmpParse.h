#pragma once

// A parser for BMP pictures: GStreamer has none, so its BMP decoder would get a file in the
// source's blocks and find no picture in any of them. This hands it each picture whole, the
// length taken from the file header, and tells its size in the caps.

#include <gst/base/gstbaseparse.h>

#include <cstddef>
#include <cstdint>
#include <string>

G_BEGIN_DECLS

#define KALVOR_TYPE_BMP_PARSE (kalvor_bmp_parse_get_type())
G_DECLARE_FINAL_TYPE(KalvorBmpParse, kalvor_bmp_parse, KALVOR, BMP_PARSE, GstBaseParse)

G_END_DECLS

namespace media {

inline constexpr char kBmpParseFactory[] = "kalvorbmpparse";

// Registers the parser inside this program, once, so that the decoding bins plug it before
// the decoder; false when the factory is not available.
bool RegisterBmpParse();

// What is wrong with an uncompressed BMP whose header asks for more pixel rows than the
// file's fileBytes hold ("header says W x H pixels, more than the file holds"); empty when
// they fit, or the head is no BMP header or a compressed picture's.
std::string BmpSizeFault(const uint8_t* head, size_t headBytes, uint64_t fileBytes);

}  // namespace media
