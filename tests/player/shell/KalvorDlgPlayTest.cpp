// The main window driving playback: its buttons and command codes, open-and-play, play
// ranges, keys, dropped files and playlists, and the video window reaching back to it.

#include "tests/player/shell/KalvorDlgTestHost.h"

namespace {

TEST_F(KalvorDlgTest, EachButtonAndCommandCodeActsOnThePlaybackAsItShould) {
    InstallOptions(InstalledSettings());
    CKalvorParent parent(Folders());
    CKalvorDlg& dlg = parent.MainDialog();
    ScriptedDialogs dialogs;
    dialogs.media = "/m/opened.avi";
    dialogs.subtitles = "/m/s.srt";
    dlg.SetFileDialogs(&dialogs);
    Run(parent, [&](CKalvorDlg& d) {
        FakePlayback& movie = *factory_.playback;
        PlayerSettings& s = d.Settings();
        s.seekStepSeconds = 10;
        for (const char* path : {"/m/0.avi", "/m/1.avi", "/m/2.avi"}) d.Rows().Append(path);
        s.currentIndex = 1;
        d.PlaySelected();
        const struct {
            int button, code;
            double volume, position, duration;
            Events events;
        } cases[] = {
            {kButtonPrevious, 1, 0.5, 0, 0, kOpenRow0},
            {kButtonNext, 1, 0.5, 0, 0, kOpenRow1},
            {kButtonPlay, 1, 0.5, 3, 0, {"SetPosition 0", "Play"}},  // playing: from its begin
            {kButtonPause, 1, 0.5, 3, 0, {"TogglePause"}},
            {kButtonPlay, 1, 0.5, 3, 0, {"Play"}},  // paused: resumes in place
            {kButtonStop, 1, 0.5, 3, 0, {"Stop"}},
            {7, kCommandVolumeUp, 0.5, 0, 0, {"SetVolume 0.51"}},
            {7, kCommandVolumeDown, 0.5, 0, 0, {"SetVolume 0.49"}},
            {7, kCommandVolumeUp, 1.0, 0, 0, {}},
            {7, kCommandVolumeDown, 0.005, 0, 0, {"SetVolume 0"}},
            {7, kCommandForward, 0.5, 95, 100, {"SetPosition 100"}},
            {7, kCommandForward, 0.5, 95, 0, {}},  // no length: no jump
            {7, kCommandRewind, 0.5, 5, 100, {"SetPosition 0"}},
            {7, kCommandRewind, 0.5, 45, 100, {"SetPosition 35"}},
            {7, kCommandSubtitles, 0.5, 0, 0, {"LoadSubtitles /m/s.srt"}},
            {7, kCommandRangeStart, 0.5, 40, 100, {}},
            {7, kCommandRangeEnd, 0.5, 50, 100, {"TogglePause"}},  // the end pauses
            {7, kCommandRangeStart, 0.5, 60, 100, {}},             // after the end: both move
            {7, 4, 0.5, 0, 0, {}},
            {7, 5, 0.5, 0, 0, {}},
            {7, 19, 0.5, 0, 0, {}},
            {7, 47, 0.5, 0, 0, {}},
            {7, 53, 0.5, 0, 0, {}},
            {0, 0, 0.5, 0, 0, {}},  // the surface's call with no button under the pointer
            {kButtonOpen,
             1,
             0.5,
             30,
             0,
             {"ReleaseGraph", "CreateGraph", "OpenMedia /m/opened.avi", "SetVolume 0.5",
              "SetPosition 0", "Play"}},
        };
        std::vector<std::string> rangeTexts;
        for (const auto& c : cases) {
            s.volume = c.volume;
            d.SetCurrentPosition(c.position);
            movie.position = c.position;
            movie.duration = c.duration;
            const size_t mark = factory_.events.size();
            d.ExecuteCommand(c.button, c.code);
            EXPECT_EQ(Since(factory_.events, mark), c.events)
                << "button " << c.button << " code " << c.code;
            if (c.code == kCommandRangeStart || c.code == kCommandRangeEnd)
                rangeTexts.push_back(d.Surface().TextAt(MainSurface::kRangeText));
        }
        EXPECT_EQ(rangeTexts,
                  (std::vector<std::string>{"00:00:40 - 00:00:40", "00:00:40 - 00:00:50",
                                            "00:01:00 - 00:01:00"}));
        // The opened file became a new last row, playing, with a fresh range display.
        EXPECT_EQ(d.Rows().RowCount(), 4);
        EXPECT_EQ(d.Rows().CurrentRow(), 3);
        EXPECT_EQ(s.currentIndex, 3);
        EXPECT_EQ(d.Surface().TextAt(MainSurface::kTitleText), "opened.avi");
        EXPECT_EQ(d.Surface().TextAt(MainSurface::kRangeText), "00:00:00 - 00:00:00");
        EXPECT_EQ(fixedtext::Read(s.lastFile), "/m/opened.avi");

        // Cancel leaves everything as it was.
        dialogs.media.reset();
        dialogs.subtitles.reset();
        const size_t mark = factory_.events.size();
        d.ExecuteCommand(kButtonOpen, 1);
        d.ExecuteCommand(7, kCommandSubtitles);
        EXPECT_EQ(Since(factory_.events, mark), Events{});
        EXPECT_EQ(d.Rows().RowCount(), 4);

        // The windows the commands show and hide.
        const bool listShown = d.Playlist()->isVisible();
        d.ExecuteCommand(7, kCommandPlaylist);
        EXPECT_EQ(d.Playlist()->isVisible(), !listShown);
        EXPECT_EQ(s.playlistVisible, listShown ? 0 : 1);
        // Without a tray nothing would bring hidden windows back: the main one is minimised.
        // The command again, or a start with nothing to open, brings them back.
        for (const bool byStart : {false, true}) {
            d.ExecuteCommand(7, kCommandHide);
            EXPECT_TRUE(d.Hidden());
            EXPECT_TRUE(d.isMinimized());
            EXPECT_FALSE(d.Playlist()->isVisible());
            if (byStart)
                d.OnLaunchRequest(*MakeLaunchRequest(0, ""));
            else
                d.ExecuteCommand(7, kCommandHide);
            EXPECT_FALSE(d.Hidden());
            EXPECT_FALSE(d.isMinimized());
            EXPECT_EQ(d.Playlist()->isVisible(), s.playlistVisible == 1);
        }
        d.ExecuteCommand(7, kCommandOptions);
        EXPECT_TRUE(d.Options()->isVisible());
        EXPECT_EQ(d.Options()->size(), d.Options()->ShownSize());
        d.ExecuteCommand(7, kCommandEffectControls);
        EXPECT_TRUE(d.EffectControls()->isVisible());
        EXPECT_EQ(d.EffectControls()->size(), d.EffectControls()->PanelSize());
    });
}

TEST_F(KalvorDlgTest, OpenAndPlayFollowsTheOptionsTheMediumAndTheOutcome) {
    const std::string longPath = "/m/" + std::string(1300, 'x') + ".avi";
    const std::string kBack = "TakeBackRevealedWindows", kToggle = "ToggleFullScreen";
    // Every open releases the graph and makes a new one; an opened file then takes the volume
    // and the position before the steps each row names.
    const struct {
        int autostart, openResult;
        bool video;
        int fullScreenOnPlay, fullScreen;
        std::string path;
        Events then;
        std::string lastFile;
    } cases[] = {
        {1, 1, true, 0, 0, "/m/a.avi", {"Play"}, "/m/a.avi"},
        {0, 1, true, 0, 0, "/m/a.avi", {}, "/m/a.avi"},
        {1, 1, true, 1, 0, "/m/a.avi", {kToggle, "Play"}, "/m/a.avi"},
        // Sound alone leaves full screen, what was shown over the picture first; it is not
        // entered for it either.
        {1, 1, false, 1, 1, "/m/a.mp3", {kBack, kToggle, "Play"}, "/m/a.mp3"},
        // A failed open sets nothing on the graph and leaves full screen the same way.
        {1, 0, true, 0, 1, "/m/bad.avi", {kBack, kToggle}, "/m/bad.avi"},
        // A path that does not fit the record is not remembered cut.
        {1, 1, true, 0, 0, longPath, {"Play"}, ""},
    };
    InstallOptions(InstalledSettings());
    CKalvorParent parent(Folders());
    CountingFullScreen fullScreen(factory_.events, parent.MainDialog());
    Run(parent, [&](CKalvorDlg& d) {
        FakePlayback& movie = *factory_.playback;
        for (const auto& c : cases) {
            PlayerSettings& s = d.Settings();
            s.autostartPlayback = c.autostart;
            s.fullScreenOnPlay = c.fullScreenOnPlay;
            s.fullScreen = c.fullScreen;
            s.volume = 0.5;
            movie.openResult = c.openResult;
            movie.hasVideo = c.video;
            d.SetCurrentFile(c.path);
            d.SetCurrentPosition(7);
            const size_t mark = factory_.events.size();
            d.OpenAndPlayCurrent();
            Events events = {"ReleaseGraph", "CreateGraph", "OpenMedia " + c.path};
            if (c.openResult == 1) events.insert(events.end(), {"SetVolume 0.5", "SetPosition 7"});
            events.insert(events.end(), c.then.begin(), c.then.end());
            EXPECT_EQ(Since(factory_.events, mark), events) << c.path.substr(0, 20);
            EXPECT_EQ(fixedtext::Read(s.lastFile), c.lastFile);
            if (c.lastFile.empty()) {
                EXPECT_EQ(std::count(std::begin(s.lastFile), std::end(s.lastFile), '\0'),
                          long(sizeof s.lastFile));
            }
        }
        // The title of a long name is cut to the skin's title width and ends in dots.
        const std::string& title = d.Surface().TextAt(MainSurface::kTitleText);
        ASSERT_GE(title.size(), 3u);
        EXPECT_EQ(title.substr(title.size() - 3), "...");
        EXPECT_LE(QFontMetrics(d.Skin().Font(0)).horizontalAdvance(QString::fromStdString(title)),
                  d.Skin().Description().txt1MaxSize);
    });
}

TEST_F(KalvorDlgTest, AHandOverArrivingDuringStartUpIsAppliedAfterIt) {
    InstallOptions(InstalledSettings());
    CKalvorParent parent(Folders());
    CKalvorDlg& dlg = parent.MainDialog();
    dlg.SetCurrentFile("/m/first.avi");
    dlg.SetLaunchFlags(kLaunchPath);
    // Sent before the window even started: the player is busy and keeps them.
    dlg.OnLaunchRequest(*MakeLaunchRequest(kLaunchPath, "/m/second.avi"));
    dlg.OnLaunchRequest(*MakeLaunchRequest(kLaunchPath, "/m/third.avi"));
    Run(parent, [&](CKalvorDlg& d) {
        EXPECT_TRUE(qttest::WaitUntil([&] { return d.PendingRequests() == 0; }));
        EXPECT_EQ(d.CurrentFile(), "/m/third.avi");
        EXPECT_EQ(d.Rows().RowCount(), 3);
        EXPECT_EQ(d.Rows().CurrentRow(), 2);
    });
    Events opens;
    for (const std::string& e : factory_.events)
        if (e.rfind("OpenMedia", 0) == 0 || e == "tray") opens.push_back(e);
    EXPECT_EQ(opens, (Events{"OpenMedia /m/first.avi", "tray", "OpenMedia /m/second.avi",
                             "OpenMedia /m/third.avi"}));
}

TEST_F(KalvorDlgTest, DroppedFilesReplaceThePlaylistAndTheLastRowEndsTheSessionWhenAsked) {
    InstallOptions(InstalledSettings());
    CKalvorParent parent(Folders());
    CountingPowerOff power;
    parent.MainDialog().SetPowerOff(&power);
    Run(parent, [&](CKalvorDlg& d) {
        PlayerSettings& s = d.Settings();
        s.volume = 0.5;
        d.Rows().Append("/m/old.avi");
        size_t mark = factory_.events.size();
        d.DropFiles({"/m/0.avi", "/m/1.avi"});
        EXPECT_EQ(Since(factory_.events, mark), kOpenRow0);
        EXPECT_EQ(d.Rows().RowCount(), 2);
        s.shutdownWhenFinished = 1;
        s.repeatMode = static_cast<int32_t>(RepeatMode::All);
        mark = factory_.events.size();
        d.AfterEndOfMedia();  // row 0 of 2 ended: on to row 1, no shutdown
        EXPECT_EQ(Since(factory_.events, mark), kOpenRow1);
        EXPECT_EQ(power.calls, 0);
        mark = factory_.events.size();
        d.AfterEndOfMedia();  // the last row ended
        EXPECT_EQ(Since(factory_.events, mark), Events{});
        EXPECT_EQ(power.calls, 1);
        EXPECT_EQ(s.currentIndex, -1);
        // While the list shows a filtered view, a drop does nothing.
        d.Rows().Entries().ShowFiltered([](const MediaEntry& e) { return e.path == "/m/1.avi"; });
        mark = factory_.events.size();
        d.DropFiles({"/m/x.avi"});
        EXPECT_EQ(Since(factory_.events, mark), Events{});
    });
}

// The row saved as playing counts every entry, as internal.pls holds them, also when the
// list shows only the filter's rows at the save; the live record keeps the row shown.
TEST_F(KalvorDlgTest, TheSavedPlayingRowCountsEveryEntryWhileTheFilterShowsSome) {
    InstallOptions(InstalledSettings());
    CKalvorParent parent(Folders());
    Run(parent, [&](CKalvorDlg& d) {
        for (const char* path : {"/m/a.avi", "/m/b.avi", "/m/c.avi", "/m/d.avi"})
            d.Rows().Append(path);
        d.Rows().Entries().ShowFiltered([](const MediaEntry& e) { return e.path >= "/m/c"; });
        d.Rows().MarkCurrent(1);  // d.avi
        ASSERT_EQ(d.Settings().currentIndex, 1);
        ASSERT_TRUE(d.SaveOptions());
        EXPECT_EQ(d.Settings().currentIndex, 1);
        PlayerSettings saved{};
        LoadSettings(Folders().userConfig, Folders().program, saved);
        EXPECT_EQ(saved.currentIndex, 3);
    });
}

TEST_F(KalvorDlgTest, APlayRangeStopsAtItsEndAndTheNextRowsRangePlays) {
    InstallOptions(InstalledSettings());
    CKalvorParent parent(Folders());
    Run(parent, [&](CKalvorDlg& d) {
        FakePlayback& movie = *factory_.playback;
        PlayerSettings& s = d.Settings();
        s.repeatMode = static_cast<int32_t>(RepeatMode::Off);
        s.volume = 0.5;
        d.Rows().Entries().AddEntry(0, "/m/0.avi", 1.0, 2.5);
        d.Rows().Entries().AddEntry(1, "/m/1.avi", 4.0, 6.0);
        d.PlaySelected();
        ASSERT_EQ(movie.position, 1.0);  // opened at the range's begin
        EXPECT_EQ(s.rangeEnd, 2.5);
        movie.duration = 100.0;

        // Paused inside the range's last second: the countdown runs out, nothing follows.
        movie.position = 2.3;
        movie.paused = true;
        ASSERT_TRUE(qttest::WaitUntil([&] { return d.RangeTimerRunning(); }, 30000));
        ASSERT_TRUE(qttest::WaitUntil([&] { return !d.RangeTimerRunning(); }, 30000));
        EXPECT_EQ(std::count(factory_.events.begin(), factory_.events.end(), "EndOfMedia"), 0);

        // Playing: the range's end stops it and the next row opens at its own range.
        movie.paused = false;
        movie.position = 2.3;
        ASSERT_TRUE(qttest::WaitUntil(
            [&] {
                return std::count(factory_.events.begin(), factory_.events.end(),
                                  "OpenMedia /m/1.avi") == 1;
            },
            30000));
        EXPECT_EQ(movie.position, 4.0);
        EXPECT_EQ(s.rangeEnd, 6.0);
        EXPECT_EQ(d.Rows().CurrentRow(), 1);
        // The last row's end with repeat off: stopped there, nothing else opens.
        movie.position = 5.9;
        ASSERT_TRUE(qttest::WaitUntil(
            [&] {
                return std::count(factory_.events.begin(), factory_.events.end(), "EndOfMedia") ==
                       2;
            },
            30000));
        qttest::Pump(100);
        EXPECT_EQ(std::count_if(factory_.events.begin(), factory_.events.end(),
                                [](const std::string& e) { return e.rfind("OpenMedia", 0) == 0; }),
                  2);
    });
}

TEST_F(KalvorDlgTest, KeysReachThePlaybackThePlaylistAndNeverHideTheWindow) {
    InstallOptions(InstalledSettings());
    CKalvorParent parent(Folders());
    RecordingPlaylistCommands commands;
    parent.MainDialog().SetPlaylistCommands(&commands);
    Run(parent, [&](CKalvorDlg& d) {
        const auto press = [&](int key) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &down);
        };
        size_t mark = factory_.events.size();
        press(Qt::Key_Space);
        press(Qt::Key_Escape);  // windowed: swallowed, the window stays
        EXPECT_EQ(Since(factory_.events, mark), Events{"TogglePause"});
        EXPECT_TRUE(d.isVisible());
        press(Qt::Key_A);
        press(Qt::Key_Return);
        EXPECT_EQ(commands.run, (std::vector<VideoKeyAction>{VideoKeyAction::ExtractAudio,
                                                             VideoKeyAction::PlaySelectedEntry}));
        commands.run.clear();
        d.OnKeyDown(uint16_t(vk::LetterA + ('R' - 'A')), false, true);
        EXPECT_EQ(commands.run, std::vector<VideoKeyAction>{VideoKeyAction::ToggleRandomOrder});
    });
}

TEST_F(KalvorDlgTest, APlaylistHandedOverPlaysItsFirstRowWhileOneChosenInOpenOnlyLoads) {
    InstallOptions(InstalledSettings());
    const std::string a = env_.Path("a.avi"), b = env_.Path("b.avi"), list = env_.Path("two.M3U");
    TempEnvironment::WriteFile(a, "");
    TempEnvironment::WriteFile(b, "");
    TempEnvironment::WriteFile(list, "#EXTM3U\n" + a + "\n#EXTB:2.5\n" + b + "\n");
    CKalvorParent parent(Folders());
    ScriptedDialogs dialogs;
    dialogs.media = list;
    parent.MainDialog().SetFileDialogs(&dialogs);
    Run(parent, [&](CKalvorDlg& d) {
        size_t mark = factory_.events.size();
        d.ExecuteCommand(kButtonOpen, 1);
        EXPECT_EQ(Since(factory_.events, mark), Events{});
        EXPECT_EQ(d.Rows().RowCount(), 2);
        EXPECT_EQ(d.Rows().CurrentRow(), -1);
        EXPECT_EQ(d.Surface().TextAt(MainSurface::kTitleText), "Kalvor");

        d.Rows().ReplaceWith({});
        mark = factory_.events.size();
        d.OnLaunchRequest(*MakeLaunchRequest(kLaunchPath, list));
        const Events opened = Since(factory_.events, mark);
        ASSERT_GE(opened.size(), 3u);
        EXPECT_EQ(opened[2], "OpenMedia " + a);
        EXPECT_EQ(d.Rows().RowCount(), 2);
        EXPECT_EQ(d.Rows().CurrentRow(), 0);
        d.ExecuteCommand(kButtonNext, 1);  // the second row starts at its range's begin
        EXPECT_EQ(d.CurrentFile(), b);
        EXPECT_EQ(d.CurrentPosition(), 2.5);
    });
}

// However a playlist is opened, it is the one Ctrl+S writes and the first recent one: a
// second start naming B while A is current must not write B's rows over A.
TEST_F(KalvorDlgTest, APlaylistOpenedAnyWayBecomesTheOneSavedAndTheFirstRecent) {
    const std::string a = env_.Path("a.avi"), b = env_.Path("b.avi");
    const std::string listA = env_.Path("A.m3u"), listB = env_.Path("B.m3u"),
                      listC = env_.Path("C.pls");
    PlayerSettings installed = InstalledSettings();
    fixedtext::SetPath(installed.recentPlaylists[0], listA);
    InstallOptions(installed);
    for (const std::string& file : {a, b}) TempEnvironment::WriteFile(file, "");
    TempEnvironment::WriteFile(listA, "#EXTM3U\n" + a + "\n");
    TempEnvironment::WriteFile(listB, "#EXTM3U\n" + b + "\n" + a + "\n");
    TempEnvironment::WriteFile(listC, "[playlist]\nFile1=" + b + "\n");
    CKalvorParent parent(Folders());
    ScriptedDialogs dialogs;
    dialogs.media = listC;
    parent.MainDialog().SetFileDialogs(&dialogs);
    auto recent = [](CKalvorDlg& d, int slot) {
        return fixedtext::Read(d.Settings().recentPlaylists[slot]);
    };
    Run(parent, [&](CKalvorDlg& d) {
        d.OnKeyDown(uint16_t('1'), false, true);  // A from the recent list: the current one
        ASSERT_EQ(d.Rows().RowCount(), 1);
        d.OnLaunchRequest(*MakeLaunchRequest(kLaunchPath, listB));
        ASSERT_EQ(d.Rows().RowCount(), 2);
        const std::string before = TempEnvironment::ReadFile(listA);
        d.Rows().Entries().RemoveEntry(0);
        d.OnKeyDown(uint16_t(vk::LetterA + ('S' - 'A')), false, true);
        EXPECT_EQ(TempEnvironment::ReadFile(listB), "#EXTM3U\r\n" + a + "\r\n");
        EXPECT_EQ(TempEnvironment::ReadFile(listA), before);
        EXPECT_EQ(recent(d, 0), listB);
        EXPECT_EQ(recent(d, 1), listA);

        d.ExecuteCommand(kButtonOpen, 1);  // the Open button takes the same step
        EXPECT_EQ(recent(d, 0), listC);
        EXPECT_EQ(d.Rows().RowCount(), 1);
    });
}

TEST_F(KalvorDlgTest, TheVideoWindowReachesTheMainWindowItsKeysAndItsPlaylist) {
    PlayerSettings installed = InstalledSettings();
    installed.keepEffectSettings = 1;
    InstallOptions(installed);
    CKalvorParent parent(Folders());
    factory_.realVideo = true;
    RecordingPlaylistCommands commands;
    parent.MainDialog().SetPlaylistCommands(&commands);
    Run(parent, [&](CKalvorDlg& d) {
        CKalvorMovie* video = d.Video();
        ASSERT_NE(video, nullptr);
        ASSERT_NE(video->ContextMenu(), nullptr);  // its own start ran

        // One key table: each press gives the same playlist commands in either window.
        const struct {
            int key;
            Qt::KeyboardModifiers modifiers;
        } presses[] = {{Qt::Key_A, Qt::NoModifier},      {Qt::Key_A, Qt::ShiftModifier},
                       {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_R, Qt::NoModifier},
                       {Qt::Key_R, Qt::ControlModifier}, {Qt::Key_L, Qt::ShiftModifier},
                       {Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}};
        for (const auto& p : presses) {
            commands.run.clear();
            const uint16_t key = keytable::FromQtKey(p.key, false);
            d.OnKeyDown(key, p.modifiers.testFlag(Qt::ShiftModifier),
                        p.modifiers.testFlag(Qt::ControlModifier));
            const std::vector<VideoKeyAction> fromMain = commands.run;
            commands.run.clear();
            QKeyEvent down(QEvent::KeyPress, p.key, p.modifiers);
            QCoreApplication::sendEvent(video, &down);
            EXPECT_FALSE(fromMain.empty()) << p.key;
            EXPECT_EQ(commands.run, fromMain) << p.key;
        }

        // The video window hands its activation on to the main window, which takes the keys.
        ASSERT_NE(d.Playlist(), nullptr);
        d.Playlist()->show();
        d.Playlist()->activateWindow();
        ASSERT_TRUE(qttest::WaitUntil([&] { return d.Playlist()->isActiveWindow(); }, 3000));
        video->show();
        video->activateWindow();
        EXPECT_TRUE(qttest::WaitUntil([&] { return d.isActiveWindow(); }, 3000));

        // Files dropped on the video window replace the list that plays, and its first row plays.
        d.Rows().Append("/m/old.avi");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile("/m/0.avi"), QUrl::fromLocalFile("/m/1.avi")});
        // A drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(video, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(video, &drop);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(video, &leave);
        EXPECT_EQ(d.Rows().RowCount(), 2);
        EXPECT_EQ(d.CurrentFile(), "/m/0.avi");

        // The context menu's Stop runs the main window's Stop button.
        d.SetCurrentPosition(7.0);
        video->OnMenuCommand(videocommands::kStop);
        EXPECT_EQ(d.CurrentPosition(), 0.0);

        // Dragging the video window with the main window moves it and keeps mainRect current.
        const WinRect before = d.Settings().mainRect;
        d.MoveMainWindowBy(5, -7);
        EXPECT_EQ(d.Settings().mainRect.left, before.left + 5);
        EXPECT_EQ(d.Settings().mainRect.top, before.top - 7);
        EXPECT_EQ(d.pos(), QPoint(before.left + 5, before.top - 7));

        // Over a full-screen picture the countdown the video window sets runs out on the
        // display timer and hides the cursor; a windowed picture keeps it.
        d.SetCursorCountdown(2);
        qttest::Pump(1200);
        EXPECT_EQ(d.CursorCountdown(), 2);
        EXPECT_NE(video->cursor().shape(), Qt::BlankCursor);
        d.ToggleFullScreen();
        EXPECT_EQ(d.Settings().fullScreen, 1);
        EXPECT_TRUE(qttest::WaitUntil([&] { return d.CursorCountdown() == 0; }, 30000));
        EXPECT_EQ(video->cursor().shape(), Qt::BlankCursor);
        // The pointer over the main window stops the countdown.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), d.mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &move);
        EXPECT_EQ(d.CursorCountdown(), -1);
        // Revealed over the picture the main window shows where it is asked to; concealed,
        // it goes back and hides.
        const WinRect home = d.Settings().mainRect;
        d.RevealMainWindow(WinRect{30, 40, 30 + d.width(), 40 + d.height()});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.pos(), QPoint(30, 40));
        d.ConcealMainWindow(home);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.pos(), QPoint(home.left, home.top));
        d.ToggleFullScreen();
        EXPECT_EQ(d.Settings().fullScreen, 0);

        // What is saved holds the video window's live effects.
        video->effectParams.hue = 77;
        ASSERT_TRUE(d.SaveOptions());
    });
    PlayerSettings saved{};
    LoadSettings(Folders().userConfig, Folders().program, saved);
    EXPECT_EQ(saved.effectParams.hue, 77);
}

}  // namespace
