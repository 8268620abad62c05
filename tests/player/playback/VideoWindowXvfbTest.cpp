// On a real X server the video window shows the moving video; dragging its border resizes the
// window to the picture's aspect and the picture fills the new size; a clip whose orientation tag turns it a quarter
// shows upright, in a window of its turned shape.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <memory>
#include <string>

#include "player/playback/KalvorMovie.h"
#include "player/playback/VideoCommands.h"
#include "support/MediaGenerator.h"
#include "support/QtApp.h"
#include "support/TempEnvironment.h"
#include "support/XcbApplication.h"
#include "support/Xvfb.h"
#include "tests/player/playback/MovieTestHost.h"

namespace {

// The share of the window's pixels that the picture covers (the test pattern has no black).
double LitShare(const QImage& image) {
    if (image.isNull()) return 0.0;
    long lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
    return double(lit) / (image.width() * image.height());
}

QSize CapsSize(const GstCaps* caps) {
    int width = 0, height = 0;
    if (caps && !gst_caps_is_empty(caps)) {
        gst_structure_get_int(gst_caps_get_structure(caps, 0), "width", &width);
        gst_structure_get_int(gst_caps_get_structure(caps, 0), "height", &height);
    }
    return {width, height};
}

// The size of the frame the renderer holds: with a renderer that cannot scale, the picture
// the window shows first.
QSize HeldFrameSize(GstElement* renderer) {
    GstSample* sample = nullptr;
    if (renderer) g_object_get(renderer, "last-sample", &sample, nullptr);
    if (!sample) return {};
    const QSize size = CapsSize(gst_sample_get_caps(sample));
    gst_sample_unref(sample);
    return size;
}

QSize EffectsFrameSize(GstElement* effects) {
    GstPad* pad = effects ? gst_element_get_static_pad(effects, "src") : nullptr;
    GstCaps* caps = pad ? gst_pad_get_current_caps(pad) : nullptr;
    const QSize size = CapsSize(caps);
    if (caps) gst_caps_unref(caps);
    if (pad) gst_object_unref(pad);
    return size;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The first picture of path as ffmpeg decodes it, turned as its orientation tag says: an
// independent decoder's idea of upright, in the pixel layout of a grab.
QImage FirstPicture(const std::string& path, QSize size) {
    std::string raw;
    if (!media::RunFfmpeg({"-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgr0", "-"},
                          &raw) ||
        raw.size() != size_t(size.width()) * size.height() * 4)
        return {};
    return QImage(reinterpret_cast<const uchar*>(raw.data()), size.width(), size.height(),
                  QImage::Format_RGB32)
        .copy();
}

// The mean difference of two pictures of one size per colour value (0..255); 255 when the
// sizes differ.
double MeanDifference(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size()) return 255.0;
    long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return double(sum) / (3.0 * a.width() * a.height());
}

TEST(VideoWindowOnX, AQuarterTurnedClipShowsUprightInAWindowOfItsTurnedShape) {
    Xvfb xvfb;
    KALVOR_REQUIRE_XVFB(xvfb);
    TempEnvironment env;
    // A landscape recording, and the same stream tagged as a phone held upright tags it.
    std::string error;
    ASSERT_TRUE(media::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "2",
                                  "-c:v", "libx264", "-pix_fmt", "yuv420p", env.Path("plain.mp4")},
                                 nullptr, &error))
        << error;
    ASSERT_TRUE(media::RunFfmpeg({"-i", env.Path("plain.mp4"), "-c", "copy", "-metadata:s:v:0",
                                  "rotate=90", env.Path("turned.mp4")},
                                 nullptr, &error))
        << error;
    XcbApplication application("kvideowindow_xvfb_tests");

    struct Case {
        const char* name;
        QSize shown;
        QRect fullScreenPicture;  // letterboxed on the 1280 x 1024 screen
    } const cases[] = {
        {"plain.mp4", {320, 240}, {0, 32, 1280, 960}},
        {"turned.mp4", {240, 320}, {256, 0, 768, 1024}},
    };
    for (const Case& c : cases) {
        const QImage upright = FirstPicture(env.Path(c.name), c.shown);
        ASSERT_FALSE(upright.isNull()) << c.name;
        TestMovieHost host;
        host.settings.movieRect = WinRect{40, 100, 360, 340};
        host.settings.mainRect = WinRect{900, 900, 1200, 1000};
        host.settings.aspectMode = 0;  // the picture's own shape
        SilentWindowSinks sinks;
        auto movie = std::make_unique<CKalvorMovie>(host);
        ASSERT_EQ(MakeAndOpen(*movie, sinks, env.Path(c.name)), 1) << c.name;
        EXPECT_EQ(QSize(movie->videoWidth, movie->videoHeight), c.shown) << c.name;
        // Opened at the picture's shape: the width kept, the height to it by halves.
        EXPECT_EQ(host.settings.movieRect.Width(), 320) << c.name;
        EXPECT_EQ(host.settings.movieRect.Height(), 320 * c.shown.height() / c.shown.width())
            << c.name;
        // The first frame was made at that size, not at the size the hidden window had.
        EXPECT_EQ(HeldFrameSize(movie->Renderer()),
                  QSize(host.settings.movieRect.Width(), host.settings.movieRect.Height()))
            << c.name;
        ASSERT_TRUE(qttest::WaitUntil([&] { return movie->isVisible(); }, 30000));

        // At the source size each pixel of the window is one of the upright picture.
        movie->OnMenuCommand(videocommands::kSourceSize);
        EXPECT_EQ(QSize(host.settings.movieRect.Width(), host.settings.movieRect.Height()), c.shown)
            << c.name;
        const QImage shot = GrabUntil(
            *movie, [&](const QImage& grab) { return MeanDifference(grab, upright) < 12.0; });
        EXPECT_EQ(shot.size(), c.shown) << c.name;
        EXPECT_LT(MeanDifference(shot, upright), 12.0) << c.name;

        // Full screen letterboxes the picture at its shown shape.
        host.settings.fullScreen = 1;
        host.settings.movieRect = WinRect{0, 0, 1280, 1024};
        movie->MoveWindow(host.settings.movieRect);
        movie->FitVideoRect(videogeometry::kRefit);
        EXPECT_EQ(movie->RenderRectangle(), c.fullScreenPicture) << c.name;
    }
}

TEST(VideoWindowOnX, TheVideoPlaysAndDraggingTheBorderResizesThePicture) {
    Xvfb xvfb;
    KALVOR_REQUIRE_XVFB(xvfb);
    TempEnvironment env;
    media::AviSpec spec{.seconds = 20.0, .width = 160, .height = 120};
    spec.audio = media::AudioCodec::None;
    ASSERT_TRUE(media::MakeAvi(env.Path("clip.avi"), spec));
    XcbApplication application("kvideowindow_xvfb_tests");

    TestMovieHost host;
    host.settings.movieRect = WinRect{40, 100, 360, 340};
    host.settings.mainRect = WinRect{700, 700, 1000, 800};
    host.settings.aspectMode = 2;  // 4:3
    SilentWindowSinks sinks;
    auto movie = std::make_unique<CKalvorMovie>(host);
    ASSERT_EQ(MakeAndOpen(*movie, sinks, env.Path("clip.avi")), 1);
    ASSERT_TRUE(qttest::WaitUntil([&] { return movie->isVisible(); }, 30000));
    movie->Play();

    const QImage before = GrabUntil(*movie, [](const QImage& grab) { return LitShare(grab) > 0.9; });
    EXPECT_EQ(before.size(), QSize(320, 240));
    EXPECT_GT(LitShare(before), 0.9);  // the 160 x 120 source fills the window
    // The video moves: another picture follows.
    const QImage next = GrabUntil(
        *movie, [&](const QImage& grab) { return LitShare(grab) > 0.9 && grab != before; });
    EXPECT_NE(next, before);

    // Hover the right band, press, drag the right edge out to 480 pixels, release.
    SendMouse(movie.get(), QEvent::MouseMove, {310, 120}, Qt::NoButton);
    SendMouse(movie.get(), QEvent::MouseButtonPress, {310, 120}, Qt::LeftButton);
    SendMouse(movie.get(), QEvent::MouseMove, {480, 120}, Qt::LeftButton);
    SendMouse(movie.get(), QEvent::MouseButtonRelease, {480, 120}, Qt::NoButton);
    EXPECT_EQ(host.settings.movieRect, (WinRect{40, 40, 520, 400}));  // 4:3, taller by halves
    ASSERT_TRUE(qttest::WaitUntil([&] { return movie->size() == QSize(480, 360); }, 30000));
    EXPECT_EQ(movie->RenderRectangle(), QRect(0, 0, 480, 360));

    const QImage after = GrabUntil(*movie, [](const QImage& grab) {
        return grab.size() == QSize(480, 360) && LitShare(grab) > 0.9;
    });
    EXPECT_EQ(after.size(), QSize(480, 360));
    EXPECT_GT(LitShare(after), 0.9);
    // The effects still work on the source's pixels: the scaling comes after them.
    EXPECT_EQ(EffectsFrameSize(movie->EffectsFilter()), QSize(160, 120));
}

}  // namespace
