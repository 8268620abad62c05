#include "platform/editing/Mp3Delay.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace editing {
namespace {

// The decoder's own delay, which a tag's count leaves out.
constexpr int kDecoderDelay = 529;
// Enough for an ID3 header and the first frame with its tag.
constexpr size_t kHeadBytes = 4096;

uint8_t At(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

}  // namespace

double TaggedMp3Delay(std::string_view bytes) {
    if (bytes.size() < 4 || At(bytes, 0) != 0xFF || (At(bytes, 1) & 0xE0) != 0xE0) return 0.0;
    const int version = (At(bytes, 1) >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (At(bytes, 1) >> 1) & 3;    // 1: layer III
    const int rateIndex = (At(bytes, 2) >> 2) & 3;
    const bool mono = (At(bytes, 3) >> 6) == 3;
    if (version == 1 || layer != 1 || rateIndex == 3) return 0.0;
    constexpr int kRates[] = {44100, 48000, 32000};
    const int rate = kRates[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
    // The tag follows the frame's side information.
    const size_t tag = 4 + (version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (bytes.size() < tag + 8) return 0.0;
    const std::string_view name = bytes.substr(tag, 4);
    if (name != "Xing" && name != "Info") return 0.0;
    const uint32_t flags = uint32_t(At(bytes, tag + 4)) << 24 | uint32_t(At(bytes, tag + 5)) << 16 |
                           uint32_t(At(bytes, tag + 6)) << 8 | At(bytes, tag + 7);
    // Frames, bytes, the seek table and the quality, as the flags say they are there.
    size_t lame = tag + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) +
                  (flags & 8 ? 4 : 0);
    // The encoder's name (9 bytes, "LAME3.100" or "Lavc59.37"), then its settings; the delay
    // and the padding share three bytes, 12 bits each, 21 bytes in.
    if (bytes.size() < lame + 24) return 0.0;
    const std::string_view encoder = bytes.substr(lame, 4);
    if (encoder != "LAME" && encoder != "Lavc" && encoder != "Lavf") return 0.0;
    const int delay = At(bytes, lame + 21) << 4 | At(bytes, lame + 22) >> 4;
    return double(delay + kDecoderDelay) / rate;
}

double TaggedMp3Delay(int fd) {
    std::string head(kHeadBytes, '\0');
    ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    if (got < 10) return 0.0;
    off_t start = 0;
    // An ID3v2 tag: its size in four bytes of seven bits, and a footer when its flag says so.
    if (head.compare(0, 3, "ID3") == 0) {
        const auto size = [&](int i) {
            return static_cast<off_t>(static_cast<uint8_t>(head[i]) & 0x7F);
        };
        start = 10 + (size(6) << 21 | size(7) << 14 | size(8) << 7 | size(9)) +
                ((static_cast<uint8_t>(head[5]) & 0x10) ? 10 : 0);
        got = ::pread(fd, head.data(), head.size(), start);
        if (got < 4) return 0.0;
    }
    head.resize(static_cast<size_t>(got));
    return TaggedMp3Delay(head);
}

}  // namespace editing
