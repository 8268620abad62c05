// The player's own video window dragged by its inside with the mouse, next to the real main
// window: near a side of the main window it snaps to it and docks there; with "move with
// movie window" on, the main window goes along by the same distance instead.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <string>

#include "platform/ui/ColorRef.h"
#include "player/playback/KalvorMovie.h"
#include "player/shell/KalvorParent.h"
#include "support/PlayerInstall.h"
#include "support/PlayerOnX.h"
#include "support/TempEnvironment.h"

namespace {

void SendMouse(QWidget* window, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), window->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

// Presses inside the window, moves the mouse by delta in one step and lets go.
void Drag(QWidget* window, QPoint delta) {
    const QPoint press(window->width() / 2, window->height() / 2);
    SendMouse(window, QEvent::MouseButtonPress, press, Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, press + delta, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, press + delta, Qt::NoButton);
}

std::string Show(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

TEST(VideoDocking, DraggedNearTheMainWindowItDocksElseTheMainWindowComesAlongWhenAsked) {
    TempEnvironment env;
    PlayerSettings installed = InstalledSettings();
    installed.resumeLastMovie = 0;
    installed.playlistVisible = 0;
    installed.showTips = 0;
    CKalvorParent parent(InstallPlayer(env, installed));
    const int code = RunPlayer(parent, [&](CKalvorDlg& dlg) {
        CKalvorMovie* video = dlg.Video();
        ASSERT_NE(video, nullptr);
        PlayerSettings& settings = dlg.Settings();
        const QRect main = dlg.geometry();
        const QSize size(200, 150);
        // Where each drag starts, in offsets from the main window's corners, and where it
        // ends: 19 pixels short of a side snaps, 20 does not.
        // clang-format off
        struct Case {
            const char* what;
            QPoint start;  // the video window's top left before the drag
            QPoint delta;
            QPoint wantTopLeft;
            int32_t wantSide;
        } const cases[] = {
            {"19 above the top", main.topLeft() - QPoint(0, 400), {10, 400 - 150 - 19},
             main.topLeft() + QPoint(10, -150), 1},
            {"19 right of the right", main.topRight() + QPoint(300, 0), {-300 + 1 + 19, 5},
             main.topRight() + QPoint(1, 5), 2},
            {"19 below the bottom", main.bottomLeft() + QPoint(0, 300), {7, -300 + 1 + 19},
             main.bottomLeft() + QPoint(7, 1), 3},
            {"19 left of the left", main.topLeft() - QPoint(500, 0), {500 - 200 - 19, 3},
             main.topLeft() + QPoint(-200, 3), 4},
            {"20 above the top stays where it was let go", main.topLeft() - QPoint(0, 400),
             {10, 400 - 150 - 20}, main.topLeft() + QPoint(10, -170), 0},
        };
        // clang-format on
        for (const Case& c : cases) {
            settings.moveWithMovieWindow = 0;
            settings.movieDockSide = 0;
            video->setGeometry(QRect(c.start, size));
            settings.movieRect = colorref::FromQRect(video->geometry());
            Drag(video, c.delta);
            EXPECT_EQ(Show(video->geometry()), Show(QRect(c.wantTopLeft, size))) << c.what;
            EXPECT_EQ(settings.movieRect, colorref::FromQRect(video->geometry())) << c.what;
            EXPECT_EQ(settings.movieDockSide, c.wantSide) << c.what;
            EXPECT_EQ(dlg.geometry(), main) << c.what;  // the main window stays
        }

        // Moving with the video window: no snapping, and the main window goes along by the
        // same distance, twice in a row, with the settings kept current.
        settings.moveWithMovieWindow = 1;
        settings.movieDockSide = 0;
        video->setGeometry(QRect(main.topLeft() - QPoint(0, 400), size));
        settings.movieRect = colorref::FromQRect(video->geometry());
        const QPoint film = video->pos();
        const QPoint steps[] = {{10, 400 - 150 - 19}, {-33, 12}};
        QPoint moved;
        for (const QPoint& step : steps) {
            Drag(video, step);
            moved += step;
            EXPECT_EQ(video->pos(), film + moved);
            EXPECT_EQ(dlg.pos(), main.topLeft() + moved);
            EXPECT_EQ(settings.mainRect, colorref::FromQRect(dlg.geometry()));
            EXPECT_EQ(settings.movieRect, colorref::FromQRect(video->geometry()));
        }
        EXPECT_EQ(settings.movieDockSide, 0);
        dlg.close();
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
