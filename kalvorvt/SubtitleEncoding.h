#pragma once

// Subtitle files come in whatever encoding their maker's system used; the track works in
// UTF-8. A UTF-8 or UTF-16 byte-order mark, or text that is valid UTF-8, decides at once;
// anything else is detected (uchardet) and converted (iconv), falling back to the locale's
// encoding and at last to Latin-1, which reads any byte.

#include <optional>
#include <string>
#include <string_view>

struct DecodedSubtitles {
    std::string text;      // UTF-8, without a byte-order mark
    std::string encoding;  // what the bytes were read as, e.g. "WINDOWS-1251"
};

// Nothing only for UTF-16 (marked by its byte-order mark) that does not convert.
std::optional<DecodedSubtitles> DecodeSubtitleBytes(std::string_view bytes);

// Strictly: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);
