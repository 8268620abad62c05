// The main window's exit: what it saves, closes and undoes, in order; what it says when it
// cannot save; and the tray bringing hidden windows back.

#include "tests/player/shell/KalvorDlgTestHost.h"

namespace {

struct RecordingModes : IDisplayModeSwitch {
    std::function<void()> restored;
    void RestoreDisplayMode() override { restored(); }
    void SwitchDisplayMode() override {}
};

struct RecordingOpener : IUrlOpener {
    std::vector<QUrl> urls;
    bool Open(const QUrl& url) override {
        urls.push_back(url);
        return true;
    }
};

TEST_F(KalvorDlgTest, TheExitSavesClosesAndUndoesInOrderOnceThenEndsWithZero) {
    PlayerSettings installed = InstalledSettings();
    installed.autoLoadLastPlaylist = 1;
    InstallOptions(installed);
    const std::string overlay =
        CodecSettings::Name(CodecSettings::kDivXKey, CodecSettings::kOverlayValue);
    const auto registryValue = [&] {
        RegistryStore store(Folders().userConfig + "/" + RegistryStore::kFileName);
        EXPECT_TRUE(store.Load());
        return store.Get(overlay).value_or("none");
    };
    {
        RegistryStore store(Folders().userConfig + "/" + RegistryStore::kFileName);
        store.Set(overlay, "1");
        ASSERT_TRUE(store.Save());
    }
    CKalvorParent parent(Folders());
    CKalvorDlg& dlg = parent.MainDialog();
    const std::string options = Folders().userConfig + "/options.cfg";
    const std::string playlist = Folders().userConfig + "/internal.pls";
    // Each step says which files the steps before it wrote.
    const auto note = [&](const std::string& step) {
        factory_.events.push_back(step + (std::filesystem::exists(options) ? " +options" : "") +
                                  (std::filesystem::exists(playlist) ? " +playlist" : ""));
    };
    factory_.realTray = true;
    factory_.trayGone = [&] { note("tray"); };
    RecordingHook hook;
    hook.events = &factory_.events;
    hook.removed = [&] { note("hook, overlay " + registryValue()); };
    dlg.SetHotKeyHook(&hook);
    RecordingModes modes;
    modes.restored = [&] { note("modes"); };
    dlg.SetDisplayModes(&modes);
    QObject::connect(&dlg, &CKalvorDlg::ExitBegun, [&] { note("begun"); });
    QObject::connect(&dlg, &CKalvorDlg::ExitSaved,
                     [&] { note("saved, overlay " + registryValue()); });
    size_t mark = 0;
    EXPECT_EQ(Run(parent,
                  [&](CKalvorDlg& d) {
                      factory_.playback->note = [&] {
                          return std::string(std::filesystem::exists(options) ? " +options" : "");
                      };
                      d.Rows().Append("/m/a.avi");
                      EXPECT_EQ(registryValue(), "0");  // off while the player runs
                      mark = factory_.events.size();
                      // The exit comes while a modal dialog runs its own loop: the owner's
                      // loop can only end once the exit has closed it.
                      QDialog modal(&d);
                      QTimer::singleShot(0, &modal, [&] { d.ExitPlayer(); });
                      QTimer::singleShot(30000, &modal, [&] {
                          ADD_FAILURE() << "the exit left the modal dialog open";
                          modal.reject();
                      });
                      modal.exec();
                      note("modal closed");
                      EXPECT_TRUE(d.Exiting());
                      EXPECT_FALSE(d.UiTimerRunning());
                      // No later request is taken; the close that follows, and any other way
                      // out, finds the exit done.
                      d.OnLaunchRequest(*MakeLaunchRequest(kLaunchPath, "/m/late.avi"));
                      EXPECT_EQ(d.PendingRequests(), 0u);
                  }),
              0);
    EXPECT_EQ(Since(factory_.events, mark),
              (Events{"begun", "CloseGraph +options", "tray +options +playlist",
                      "modes +options +playlist", "hook, overlay 0 +options +playlist",
                      "saved, overlay 1 +options +playlist", "modal closed +options +playlist"}));
    EXPECT_EQ(registryValue(), "1");  // put back last
}

// A config folder that cannot be written loses the run's changes: the user learns it, in a
// box after an exit asked for in the window, only on stderr after a signal's.
TEST_F(KalvorDlgTest, AnExitThatCannotSaveSaysSoInABoxUnlessASignalEndedThePlayer) {
    PlayerSettings installed = InstalledSettings();
    installed.autoLoadLastPlaylist = 1;
    InstallOptions(installed);
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal);
        sink_.shown.clear();
        CKalvorParent parent(Folders());
        EXPECT_EQ(Run(parent,
                      [&](CKalvorDlg& d) {
                          std::filesystem::remove_all(Folders().userConfig);
                          TempEnvironment::WriteFile(Folders().userConfig,
                                                     "a file where the folder was");
                          if (bySignal)
                              d.ExitOnSignal();
                          else
                              d.ExitPlayer();
                      }),
                  0);
        std::filesystem::remove(Folders().userConfig);
        if (bySignal) {
            EXPECT_TRUE(sink_.shown.empty());
            continue;
        }
        ASSERT_EQ(sink_.shown.size(), 1u);
        const std::string& text = sink_.shown[0].text;
        EXPECT_EQ(text.rfind("The changes of this run could not be saved.", 0), 0u) << text;
        EXPECT_NE(text.find("The settings: cannot create " + Folders().userConfig),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("The playlist: cannot create " + Folders().userConfig),
                  std::string::npos)
            << text;
    }
}

// The user's options.cfg that is a FIFO or a link to a device is not read: the user learns it
// at start, and at exit that it was left as it is rather than replaced by a fresh file.
TEST_F(KalvorDlgTest, AUserOptionsFileThatIsNoRegularFileIsSaidAtStartAndLeftAtExit) {
    InstallOptions(InstalledSettings());
    const std::string user = Folders().userConfig + "/options.cfg";
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo);
        sink_.shown.clear();
        std::filesystem::create_directories(Folders().userConfig);
        std::filesystem::remove(user);
        if (fifo) {
            ASSERT_EQ(mkfifo(user.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", user);
        }
        CKalvorParent parent(Folders());
        EXPECT_EQ(Run(parent, [&](CKalvorDlg& d) { d.ExitPlayer(); }), 0);
        ASSERT_EQ(sink_.shown.size(), 2u);
        EXPECT_EQ(sink_.shown[0].text,
                  "The options in " + user +
                      " were not read: not a regular file.\nThe installed options are used for "
                      "this run.\nThe file is left as it is, so the options of this run are not "
                      "saved.");
        EXPECT_NE(sink_.shown[1].text.find("The settings: " + user +
                                           " is not a regular file; it is left as it is"),
                  std::string::npos)
            << sink_.shown[1].text;
        EXPECT_EQ(std::filesystem::is_fifo(user), fifo);
        EXPECT_EQ(std::filesystem::is_symlink(user), !fifo);
    }
}

TEST_F(KalvorDlgTest, TrayClicksBringTheHiddenWindowsBackOrOpenTheVideoMenu) {
    PlayerSettings installed = InstalledSettings();
    installed.playlistVisible = 1;
    InstallOptions(installed);
    CKalvorParent parent(Folders());
    factory_.realTray = true;
    factory_.realVideo = true;
    RecordingOpener opener;
    parent.MainDialog().SetUrlOpener(&opener);
    Run(parent, [&](CKalvorDlg& d) {
        ASSERT_NE(d.TrayIcon(), nullptr);
        d.ExecuteCommand(7, kCommandHide);
        ASSERT_TRUE(d.Hidden());
        ASSERT_FALSE(d.Playlist()->isVisible());
        emit d.TrayIcon()->activated(QSystemTrayIcon::Trigger);
        EXPECT_FALSE(d.Hidden());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Playlist()->isVisible());
        // A start with nothing to open brings them back as well.
        d.ExecuteCommand(7, kCommandHide);
        ASSERT_FALSE(d.isVisible());
        d.OnLaunchRequest(*MakeLaunchRequest(0, ""));
        EXPECT_FALSE(d.Hidden());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Playlist()->isVisible());

        // The right click opens the video window's own menu; its Stop reaches the main window.
        QWidget* shown = nullptr;
        d.SetCurrentPosition(9.0);
        QTimer::singleShot(50, [&] {
            shown = QApplication::activePopupWidget();
            if (auto* menu = qobject_cast<CMenuXP*>(shown)) {
                if (QAction* stop = menu->FindItem(videocommands::kStop)) {
                    menu->setActiveAction(stop);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QCoreApplication::sendEvent(menu, &enter);
                }
            }
        });
        emit d.TrayIcon()->activated(QSystemTrayIcon::Context);
        EXPECT_TRUE(qttest::WaitUntil([&] { return shown != nullptr; }, 30000));
        EXPECT_EQ(shown, &d.Video()->ContextMenu()->Menu());
        EXPECT_EQ(d.CurrentPosition(), 0.0);

        // F1 opens the main window's page, and the effect controls' own.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &f1);
        QCoreApplication::sendEvent(d.EffectControls(), &f1);
        ASSERT_EQ(opener.urls.size(), 2u);
        EXPECT_EQ(opener.urls[0].fileName(), "index.html");
        EXPECT_EQ(opener.urls[1].fileName(), "effects.html");
    });
}

}  // namespace
