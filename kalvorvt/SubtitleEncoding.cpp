#include "kalvorvt/SubtitleEncoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <uchardet.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The lead bytes of multi-byte UTF-8: their marker bits, how many bytes follow, and the
// least code point the sequence may carry (anything less is an overlong form).
struct Lead {
    unsigned char mask, value;
    int more;
    unsigned lowest;
};
constexpr Lead kLeads[] = {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// The whole of bytes in encoding as UTF-8; nothing when iconv does not know the encoding
// or a byte sequence is not valid in it.
std::optional<std::string> Convert(const std::string& encoding, std::string_view bytes) {
    const iconv_t opened = iconv_open("UTF-8", encoding.c_str());
    if (opened == iconv_t(-1)) return std::nullopt;
    const std::unique_ptr<void, IconvCloser> cd(opened);
    std::string out(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());  // iconv's prototype; it does not write
    size_t inLeft = bytes.size();
    size_t done = 0;
    // The input, then one call without input that ends a stateful encoding's shift state;
    // each step is repeated with more room while the output is full.
    for (const bool flush : {false, true}) {
        for (;;) {
            if (!flush && inLeft == 0) break;
            char* to = out.data() + done;
            size_t outLeft = out.size() - done;
            const size_t result = flush ? iconv(opened, nullptr, nullptr, &to, &outLeft)
                                        : iconv(opened, &in, &inLeft, &to, &outLeft);
            const int error = errno;
            done = out.size() - outLeft;
            if (result != size_t(-1)) {
                if (flush) break;
                continue;
            }
            if (error != E2BIG) return std::nullopt;  // EILSEQ, or input cut mid-character
            out.resize(out.size() * 2);
        }
    }
    out.resize(done);
    return out;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += char(0xC0 | (b >> 6));
            out += char(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// What uchardet makes of the bytes; empty when it cannot tell.
std::string Detect(std::string_view bytes) {
    const uchardet_t detector = uchardet_new();
    if (!detector) return {};
    std::string charset;
    if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
        uchardet_data_end(detector);
        if (const char* name = uchardet_get_charset(detector)) charset = name;
    }
    uchardet_delete(detector);
    return charset;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const auto lead = std::find_if(std::begin(kLeads), std::end(kLeads),
                                       [b](const Lead& l) { return (b & l.mask) == l.value; });
        if (lead == std::end(kLeads)) return false;
        const int more = lead->more;
        unsigned code = b & unsigned(~lead->mask & 0xFF);
        if (bytes.size() - i <= size_t(more)) return false;  // cut short
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            code = code << 6 | (c & 0x3F);
        }
        if (code < lead->lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += size_t(more) + 1;
    }
    return true;
}

std::optional<DecodedSubtitles> DecodeSubtitleBytes(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) return DecodedSubtitles{std::string(bytes.substr(3)), "UTF-8"};
    if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
        const bool little = bytes.starts_with(kUtf16LeBom);
        const char* encoding = little ? "UTF-16LE" : "UTF-16BE";
        auto text = Convert(encoding, bytes.substr(2));
        if (!text) return std::nullopt;
        return DecodedSubtitles{std::move(*text), encoding};
    }
    if (IsValidUtf8(bytes)) return DecodedSubtitles{std::string(bytes), "UTF-8"};

    // Detection can fail on a short file, or name an encoding iconv lacks.
    std::string candidates[] = {Detect(bytes), nl_langinfo(CODESET)};
    for (std::string& encoding : candidates) {
        if (encoding.empty()) continue;
        if (auto text = Convert(encoding, bytes))
            return DecodedSubtitles{std::move(*text), std::move(encoding)};
    }
    return DecodedSubtitles{Latin1ToUtf8(bytes), "ISO-8859-1"};
}
