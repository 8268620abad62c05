// A BMP picture read the usual way, in the file source's blocks, decodes to the same pixels as
// the PNG it was made from, whatever trails it.

#include <gtest/gtest.h>

#include <QImage>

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

}  // namespace
