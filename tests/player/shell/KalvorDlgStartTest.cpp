// The main window's start-up and its launch requests, on the offscreen platform with the
// message boxes captured: the steps in their order, the skin choice, placement, and dragging
// the window with its docked windows.

#include "tests/player/shell/KalvorDlgTestHost.h"

namespace {

TEST_F(KalvorDlgTest, StartsUpInOrderAndSavesToTheUserFolderOnExit) {
    PlayerSettings installed = InstalledSettings();
    installed.resumeLastMovie = 1;
    installed.lastPosition = 12.5;
    installed.volume = 0.75;
    installed.fullScreen = 1;  // a start is always windowed
    fixedtext::SetPath(installed.lastFile, "/m/last.avi");
    InstallOptions(installed);

    CKalvorParent parent(Folders());
    CKalvorDlg& dlg = parent.MainDialog();
    RecordingTarget target;
    target.events = &factory_.events;
    dlg.SetLaunchTarget(&target);
    RecordingHook hook;
    hook.events = &factory_.events;
    hook.dlg = &dlg;
    dlg.SetHotKeyHook(&hook);
    EXPECT_EQ(Run(parent,
                  [&](CKalvorDlg& d) {
                      // Start-up done: nothing from the command line, so the last movie resumes.
                      EXPECT_FALSE(d.IsBusy());
                      EXPECT_TRUE(d.UiTimerRunning());
                      EXPECT_EQ(d.CurrentFile(), "/m/last.avi");
                      EXPECT_EQ(d.CurrentPosition(), 12.5);
                      EXPECT_EQ(d.Settings().fullScreen, 0);
                      EXPECT_EQ(d.Surface().TextAt(MainSurface::kTitleText), "last.avi");
                      EXPECT_EQ(d.Surface().TextAt(MainSurface::kRepeatText),
                                MainSurface::RepeatText(installed.repeatMode));
                      // The skin gives the window its size, shape, rectangle and tooltip colours.
                      EXPECT_EQ(d.size(), QSize(d.Skin().Width(), d.Skin().Height()));
                      EXPECT_EQ(d.Settings().mainRect.Width(), d.Skin().Width());
                      EXPECT_EQ(d.mask(), d.Skin().Shape());
                      EXPECT_TRUE(d.ToolTips().Active());
                      EXPECT_EQ(d.ToolTips().Background(), colorref::ToQColor(d.Skin().PlayLBG()));
                      EXPECT_EQ(d.ToolTips().Text(), colorref::ToQColor(d.Skin().PlayLTX()));
                      // A tooltip over the Play button shows its text in the skin's colours.
                      const QPoint play = d.Skin().Buttons()[1].Rect().center();
                      QHelpEvent help(QEvent::ToolTip, play, d.mapToGlobal(play));
                      QCoreApplication::sendEvent(&d, &help);
                      EXPECT_EQ(QToolTip::text(), "Play");
                      EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase),
                                d.ToolTips().Background());
                      QToolTip::hideText();
                      EXPECT_FALSE(d.Tip()->isVisible());
                      EXPECT_TRUE(d.Tip()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                  }),
              0);
    EXPECT_TRUE(sink_.shown.empty());
    EXPECT_EQ(factory_.events,
              (Events{"hook after skin", "playback<-owner", "effects<-movie with movie",
                      "options<-movie", "wizard<-movie", "playlist<-movie", "tip<-movie",
                      "layout shown", "layout shown", "InitGraph", "SetVolume 0.75", "ReleaseGraph",
                      "CreateGraph", "OpenMedia /m/last.avi", "SetVolume 0.75", "SetPosition 12.5",
                      "Play", "tray", "CloseGraph"}));

    PlayerSettings saved;
    EXPECT_EQ(LoadSettings(Folders().userConfig, "/nonexistent", saved).source,
              SettingsSource::User);
    EXPECT_EQ(saved.lastPosition, 12.5);
}

TEST_F(KalvorDlgTest, ACommandLinePathWinsOverResuming) {
    PlayerSettings installed = InstalledSettings();
    installed.resumeLastMovie = 1;
    fixedtext::SetPath(installed.lastFile, "/m/last.avi");
    InstallOptions(installed);
    CKalvorParent parent(Folders());
    CKalvorDlg& dlg = parent.MainDialog();
    dlg.SetCurrentFile("/m/new.avi");
    dlg.SetLaunchFlags(kLaunchPath);
    Run(parent);
    EXPECT_EQ(dlg.CurrentFile(), "/m/new.avi");
    EXPECT_EQ(dlg.CurrentPosition(), 0.0);
}

TEST_F(KalvorDlgTest, DefaultPlacementFollowsDesktopAndSkinSizes) {
    const struct {
        int w, h;
        WinRect main, movie, playlist;
    } cases[] = {
        {300, 120, {362, 488, 662, 608}, {362, 263, 662, 488}, {362, 608, 662, 728}},
        {300, 90, {362, 448, 662, 538}, {362, 223, 662, 448}, {362, 538, 662, 628}},
        {301, 99, {362, 430, 663, 529}, {362, 205, 663, 430}, {362, 529, 663, 628}},
    };
    for (const auto& c : cases) {
        const DefaultPlacement p = DefaultPlacement::Compute(1024, 768, c.w, c.h);
        EXPECT_EQ(p.main, c.main) << c.w << "x" << c.h;
        EXPECT_EQ(p.movie, c.movie) << c.w << "x" << c.h;
        EXPECT_EQ(p.playlist, c.playlist) << c.w << "x" << c.h;
    }
}

TEST_F(KalvorDlgTest, ADockedWindowTouchesTheResizedMainWindowOnItsSideAndKeepsItsSize) {
    // The main window grew from 300 x 100 to 340 x 130 at the same top-left corner.
    const WinRect main{100, 200, 440, 330};
    const struct {
        DockSide side;
        WinRect window, docked;
    } cases[] = {
        {DockSide::Above, {100, 50, 400, 200}, {100, 50, 400, 200}},
        {DockSide::Right, {400, 210, 500, 290}, {440, 210, 540, 290}},
        {DockSide::Below, {100, 300, 400, 420}, {100, 330, 400, 450}},
        {DockSide::Left, {20, 200, 100, 300}, {20, 200, 100, 300}},
        {DockSide::Left, {0, 200, 90, 300}, {10, 200, 100, 300}},
        {DockSide::None, {100, 300, 400, 420}, {100, 300, 400, 420}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Redock(c.window, static_cast<int32_t>(c.side), main), c.docked)
            << static_cast<int>(c.side);
}

TEST_F(KalvorDlgTest, PlacesWindowsByDefaultOrWhereTheyWereRemembered) {
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    constexpr int32_t kFar = 1 << 20;
    for (int remember : {0, 1, 2}) {
        std::filesystem::remove_all(Folders().userConfig);  // what the run before saved
        PlayerSettings installed = InstalledSettings();
        installed.rememberWindowPlacement = remember ? 1 : 0;
        installed.mainRect = WinRect{40, 50, 41, 51};  // the skin's size wins over this one
        installed.playlistRect = WinRect{100, 300, 150, 320};
        if (remember == 2) {  // a damaged file: corners far off the plane are pulled in
            installed.mainRect = WinRect{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
            installed.playlistRect = WinRect{INT32_MAX - 10, 0, INT32_MAX, 5};
        }
        installed.playlistVisible = 1;
        installed.movieDockSide = 0;
        InstallOptions(installed);
        CKalvorParent parent(Folders());
        Run(parent, [&](CKalvorDlg& d) {
            const int w = d.Skin().Width(), h = d.Skin().Height();
            const DefaultPlacement expected =
                DefaultPlacement::Compute(desktop.width(), desktop.height(), w, h);
            const PlayerSettings& s = d.Settings();
            if (remember == 0) {
                EXPECT_EQ(s.mainRect, expected.main);
                EXPECT_EQ(s.movieRect, expected.movie);
                EXPECT_EQ(s.playlistRect, expected.playlist);
                EXPECT_EQ(s.movieDockSide, 1);
            } else if (remember == 1) {
                EXPECT_EQ(s.mainRect, (WinRect{40, 50, 40 + w, 50 + h}));
                EXPECT_EQ(s.playlistRect, (WinRect{100, 300, 300, 400}));  // the minimum size
                EXPECT_EQ(s.movieDockSide, 0);
            } else {
                EXPECT_EQ(s.mainRect, (WinRect{kFar, -kFar, kFar + w, -kFar + h}));
                EXPECT_EQ(s.playlistRect, (WinRect{kFar, 0, kFar + 200, 100}));
            }
            EXPECT_EQ(d.geometry(), QRect(s.mainRect.left, s.mainRect.top, w, h)) << remember;
            EXPECT_EQ(d.Playlist()->geometry(), colorref::ToQRect(s.playlistRect)) << remember;
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.Playlist()->isVisible());
        });
    }
}

TEST_F(KalvorDlgTest, ChoosesTheNamedSkinElseTheFirstByNameElseEnds) {
    const std::string users = Folders().appData + "/skins/";
    const std::string program = env_.Path("program/skins/");
    const struct {
        const char* name;
        std::vector<std::string> packages, usersPackages;
        const char* chosen;  // nullptr: the player ends with the message
        bool usersCopy;
    } cases[] = {
        {"Zeta", {"Zeta", "Beta"}, {}, "Zeta", false},
        {"Gone", {"Zeta", "Beta", "alpha"}, {}, "Beta", false},  // by bytes: upper case first
        {"../skins/Zeta", {"Zeta", "Beta"}, {}, "Beta", false},  // a name never leaves the folder
        {"Gone", {}, {}, nullptr, false},
        // The user's own folder is looked in first, and its packages count for the fallback.
        {"Zeta", {"Zeta"}, {"Zeta"}, "Zeta", true},
        {"Mine", {"Zeta"}, {"Mine"}, "Mine", true},
        {"Gone", {"Beta"}, {"Alpha"}, "Alpha", true},
        {"Gone", {"Alpha"}, {"Beta"}, "Alpha", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(env_.Path("program/skins"));
        std::filesystem::remove_all(users);
        std::filesystem::remove_all(Folders().userConfig);
        sink_.shown.clear();
        PlayerSettings installed = InstalledSettings();
        fixedtext::SetPath(installed.skinName, c.name);
        InstallOptions(installed, c.packages);
        std::filesystem::create_directories(users);
        for (const std::string& package : c.usersPackages)
            std::filesystem::copy_file(program + c.packages.front() + ".krs",
                                       users + package + ".krs");
        CKalvorParent parent(Folders());
        EXPECT_EQ(Run(parent), c.chosen ? 0 : 1);
        PlayerSettings saved;
        const bool wasSaved = LoadSettings(Folders().userConfig, "/nonexistent", saved).source ==
                              SettingsSource::User;
        if (c.chosen) {
            EXPECT_TRUE(sink_.shown.empty()) << c.name;
            EXPECT_EQ(parent.MainDialog().SkinPath(),
                      (c.usersCopy ? users : program) + c.chosen + ".krs");
            ASSERT_TRUE(wasSaved);
            EXPECT_EQ(fixedtext::Read(saved.skinName), c.chosen);  // kept for the next start
        } else {
            ASSERT_EQ(sink_.shown.size(), 1u);
            EXPECT_EQ(sink_.shown[0].text, kNoSkinsText);
            EXPECT_FALSE(wasSaved);
        }
    }
}

TEST_F(KalvorDlgTest, DraggingTheWindowTakesDockedWindowsAlongButNotAFullScreenPicture) {
    const struct {
        int dock, playlistDocked, fullScreen;
        bool movieMoves, playlistMoves;
    } cases[] = {
        {1, 1, 0, true, true},
        {0, 0, 0, false, false},
        {0, 3, 0, false, true},
        {1, 0, 1, false, false},
    };
    PlayerSettings installed = InstalledSettings();
    installed.playlistVisible = 1;
    InstallOptions(installed);
    for (const auto& c : cases) {
        CKalvorParent parent(Folders());
        Run(parent, [&](CKalvorDlg& d) {
            PlayerSettings& s = d.Settings();
            s.movieDockSide = c.dock;
            s.moveWithMovieWindow = 0;
            s.playlistDocked = c.playlistDocked;
            s.fullScreen = c.fullScreen;
            QWidget* movie = d.Movie()->Widget();
            movie->setGeometry(colorref::ToQRect(s.movieRect));
            const QPoint main = d.pos(), film = movie->pos(), list = d.Playlist()->pos();
            // A press on the plain surface away from buttons, texts and bars.
            const QPoint at(8, d.height() / 2);
            const auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button,
                                  Qt::MouseButtons held) {
                QMouseEvent event(type, QPointF(local), QPointF(d.mapToGlobal(local)), button, held,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(&d, &event);
            };
            send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, at + QPoint(30, -20), Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, at + QPoint(30, -20) - QPoint(30, -20), Qt::LeftButton,
                 Qt::NoButton);
            const QPoint delta(30, -20);
            EXPECT_EQ(d.pos(), main + delta);
            EXPECT_EQ(colorref::ToQRect(s.mainRect).topLeft(), main + delta);
            EXPECT_EQ(movie->pos(), c.movieMoves ? film + delta : film) << c.dock << c.fullScreen;
            EXPECT_EQ(d.Playlist()->pos(), c.playlistMoves ? list + delta : list);
            if (c.playlistMoves) {
                EXPECT_EQ(colorref::ToQRect(s.playlistRect).topLeft(), list + delta);
            }
        });
    }
}

TEST_F(KalvorDlgTest, LaunchRequestsSetFullScreenAndOpenByKind) {
    CKalvorParent parent(Folders());
    CKalvorDlg& dlg = parent.MainDialog();
    RecordingTarget target;
    dlg.SetLaunchTarget(&target);
    dlg.SetBusy(false);
    auto offer = [&](int32_t flags, const char* path) {
        dlg.OnLaunchRequest(*MakeLaunchRequest(flags, path));
    };
    const int32_t P = kLaunchPath, F = kLaunchFullScreen, N = kLaunchNoFullScreen;
    // One request is applied per turn of the loop; the next waits for the loop.
    auto send = [&](int32_t flags, const char* path) {
        offer(flags, path);
        EXPECT_TRUE(qttest::WaitUntil([&] { return dlg.PendingRequests() == 0; }));
    };

    send(P | F, "/m/a.avi");
    EXPECT_EQ(dlg.Settings().fullScreenOnPlay, 1);
    send(P | F | N, "/m/b.avi");  // nofullscreen wins
    EXPECT_EQ(dlg.Settings().fullScreenOnPlay, 0);
    send(F, "");  // no path: nothing at all
    EXPECT_EQ(dlg.Settings().fullScreenOnPlay, 0);
    send(P | kLaunchWizard | F, "/m/c.avi");  // the wizard switch is ignored whole
    EXPECT_EQ(dlg.Settings().fullScreenOnPlay, 0);

    send(P, "a.PLS");  // five characters: a playlist
    send(P, ".m3u");   // four: a media file
    send(P, "/l/x.M3u");
    EXPECT_EQ(target.playlists, (std::vector<std::string>{"a.PLS", "/l/x.M3u"}));
    EXPECT_EQ(target.media, (std::vector<std::string>{"/m/a.avi", "/m/b.avi", ".m3u"}));
    EXPECT_EQ(dlg.CurrentFile(), ".m3u");
    EXPECT_EQ(dlg.Settings().rangeEnd, -1.0);

    dlg.SetBusy(true);  // still starting: kept until the start is over, then applied in order
    offer(P | F, "/m/late.avi");
    offer(P | N, "/m/later.avi");
    EXPECT_EQ(dlg.Settings().fullScreenOnPlay, 0);
    EXPECT_EQ(target.media.size(), 3u);
    EXPECT_EQ(dlg.PendingRequests(), 2u);
    dlg.SetBusy(false);
    EXPECT_TRUE(qttest::WaitUntil([&] { return dlg.PendingRequests() == 0; }));
    EXPECT_EQ(target.media, (std::vector<std::string>{"/m/a.avi", "/m/b.avi", ".m3u", "/m/late.avi",
                                                      "/m/later.avi"}));
    EXPECT_EQ(dlg.Settings().fullScreenOnPlay, 0);
    EXPECT_EQ(dlg.PendingRequests(), 0u);
}

}  // namespace
