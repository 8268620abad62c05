// A BMP picture read the usual way, in the file source's blocks, decodes to the same pixels as
// the PNG it was made from, whatever trails it; a header that asks for more pixels than the
// file holds is told.

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "platform/media/BmpParse.h"
#include "support/MediaGenerator.h"
#include "support/TempEnvironment.h"

namespace {

class BmpParseTest : public TempFolderTest {
protected:
    // The picture as raw RGB rows, through the decoding bin.
    std::string Decoded(const std::string& path) {
        const std::string raw = env_.Path("decoded.rgb");
        std::remove(raw.c_str());
        const bool ran = media::RunPipeline("filesrc location=\"" + path +
                                            "\" ! decodebin ! videoconvert ! "
                                            "video/x-raw,format=RGB ! filesink location=\"" +
                                            raw + "\"");
        return ran ? TempEnvironment::ReadFile(raw) : std::string();
    }
};

TEST_F(BmpParseTest, ThePictureReachesItsDecoderWhole) {
    ASSERT_TRUE(media::RegisterBmpParse());
    const std::string png = env_.Path("bars.png"), bmp = env_.Path("bars.bmp");
    // Larger than a file source's 4096-byte blocks many times over.
    ASSERT_TRUE(media::MakePicture(png, 200, 120, media::PictureFormat::Png));
    ASSERT_TRUE(QImage(QString::fromStdString(png)).save(QString::fromStdString(bmp), "BMP"));
    const std::string want = Decoded(png), bytes = TempEnvironment::ReadFile(bmp);
    ASSERT_EQ(want.size(), 200u * 120u * 3u);
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"as written", bytes},
        {"bytes after the picture", bytes + std::string(5000, 'x')},
    };
    for (const auto& c : cases) {
        TempEnvironment::WriteFile(bmp, c.file);
        const std::string got = Decoded(bmp);
        EXPECT_TRUE(got == want) << c.what << ": " << got.size() << " bytes";
    }
}

void PutLe32(std::string& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(uint32_t(value) >> (8 * i) & 0xff);
}

TEST(BmpSizeFault, SaysWhenTheHeaderAsksForMoreRowsThanTheFileHolds) {
    // 54 bytes of header, then rows of 4 x 24 bits: 12 bytes each, no padding.
    const auto head = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
        std::string bytes(54, '\0');
        bytes[0] = 'B', bytes[1] = 'M';
        PutLe32(bytes, 10, 54);
        PutLe32(bytes, 14, 40);
        PutLe32(bytes, 18, width);
        PutLe32(bytes, 22, height);
        bytes[28] = char(bits);
        PutLe32(bytes, 30, int32_t(compression));
        return bytes;
    };
    const struct {
        std::string head;
        uint64_t fileBytes;
        std::string fault;
    } cases[] = {
        {head(4, 3, 24, 0), 54 + 36, ""},
        {head(4, 3, 24, 0), 54 + 35, "header says 4 x 3 pixels, more than the file holds"},
        {head(4, -3, 24, 0), 54 + 36, ""},  // stored top-down
        {head(5, 3, 24, 0), 54 + 48, ""},   // rows padded to 4 bytes: 15 -> 16
        {head(5, 3, 24, 0), 54 + 47, "header says 5 x 3 pixels, more than the file holds"},
        {head(33, 2, 1, 0), 54 + 16, ""},  // 33 bits: 8 bytes a row
        {head(40000, 40000, 24, 0), 54 + 36,
         "header says 40000 x 40000 pixels, more than the file holds"},
        {head(INT32_MAX, INT32_MIN + 1, 32, 0), 1u << 20,
         "header says 2147483647 x 2147483647 pixels, more than the file holds"},
        {head(40000, 40000, 8, 1), 54 + 36, ""},         // run lengths: no fixed size to check
        {head(4, 3, 24, 0).substr(0, 30), 54 + 36, ""},  // too short to tell
        {"PK" + head(40000, 40000, 24, 0).substr(2), 54 + 36, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(media::BmpSizeFault(reinterpret_cast<const uint8_t*>(c.head.data()),
                                      c.head.size(), c.fileBytes),
                  c.fault)
            << c.fileBytes;
    }
}

}  // namespace
