// Subtitle bytes become UTF-8: valid UTF-8 is told strictly, and bytes that neither detection
// nor the locale can read are read as Latin-1, never refused.

#include <glib.h>
#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>

#include "kalvorvt/SubtitleEncoding.h"

namespace {

TEST(SubtitleEncoding, Utf8IsToldAsStrictlyAsGlibTellsIt) {
    const std::string edges[] = {
        "plain",
        "caf\xC3\xA9",
        "\xC3",
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80",
        "\xF4\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF8\x88\x80\x80\x80",
        "\xE2\x82",
        "\x80",
        "\xEF\xBF\xBF",
        "\xF0\x9F\x98\x80x",
    };
    for (const std::string& s : edges)
        EXPECT_EQ(IsValidUtf8(s), bool(g_utf8_validate_len(s.data(), gssize(s.size()), nullptr)))
            << s;
    // Random runs of lead and continuation bytes (no zero byte, which glib refuses).
    std::mt19937 random(11);
    const unsigned char pool[] = {'a',  0x7F, 0x80, 0xBF, 0xC2, 0xC0, 0xDF, 0xE0, 0xED,
                                  0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x90, 0x8F};
    for (int n = 0; n < 20000; ++n) {
        std::string s;
        for (int k = int(random() % 6); k >= 0; --k) s += char(pool[random() % sizeof pool]);
        ASSERT_EQ(IsValidUtf8(s), bool(g_utf8_validate_len(s.data(), gssize(s.size()), nullptr)))
            << testing::PrintToString(s);
    }
}

TEST(SubtitleEncoding, BytesNothingElseReadsAreReadAsLatin1) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    const auto decoded = DecodeSubtitleBytes("{1}{2}\x8F\x90\x9D");
    std::setlocale(LC_CTYPE, before.c_str());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, "{1}{2}\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(decoded->encoding, "ISO-8859-1");
    // UTF-16 that is cut mid-character is refused rather than guessed at.
    EXPECT_FALSE(DecodeSubtitleBytes(std::string("\xFF\xFE\x61", 3)));
}

}  // namespace
