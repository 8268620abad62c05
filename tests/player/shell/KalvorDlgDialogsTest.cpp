// The main window with its dialogs: full screen kept over them, the hot-key tip, the options
// switching the skin, and the wizard taking the marked range and the playlist's rows.

#include "tests/player/shell/KalvorDlgTestHost.h"

namespace {

TEST_F(KalvorDlgTest,
       InFullScreenThePictureIsBackOnTopAfterTheDialogsAndATipHiddenEarlyShowsAgain) {
    InstallOptions(InstalledSettings());
    CKalvorParent parent(Folders());
    CountingFullScreen fullScreen(factory_.events, parent.MainDialog());
    ScriptedDialogs dialogs;
    dialogs.media = "/m/v.avi";
    dialogs.subtitles = "/m/v.srt";
    parent.MainDialog().SetFileDialogs(&dialogs);
    Run(parent, [&](CKalvorDlg& d) {
        QWidget& picture = *factory_.playback->Widget();
        picture.show();
        const auto onTop = [&] { return picture.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
        d.ExecuteCommand(4, 1);  // Open, windowed: the stacking stays
        EXPECT_FALSE(onTop());
        d.ToggleFullScreen();
        for (const auto& [button, code] : {std::pair{4, 1}, std::pair{7, 3}}) {  // Open, Subtitles
            picture.setWindowFlag(Qt::WindowStaysOnTopHint, false);
            picture.show();
            d.ExecuteCommand(button, code);
            EXPECT_TRUE(onTop()) << button;
            EXPECT_TRUE(picture.isVisible()) << button;
        }
        EXPECT_EQ(factory_.playback->subtitles, "/m/v.srt");

        // The effect controls hide the tip before its time; the next message shows at once.
        d.Settings().showTips = 1;
        d.ShowStatusMessage(statustext::kVolume, false);
        ASSERT_TRUE(d.Tip()->isVisible());
        d.ExecuteCommand(7, 50);
        EXPECT_FALSE(d.Tip()->isVisible());
        d.ShowStatusMessage(statustext::kRepeat, false);
        EXPECT_TRUE(d.Tip()->isVisible());
        EXPECT_EQ(d.Tip()->Countdown(), CHKTip::kShowTicks);
    });
}

TEST_F(KalvorDlgTest, HotKeysShowTheirStatusInTheTipOnlyWhenTipsAreOn) {
    PlayerSettings installed = InstalledSettings();
    for (int32_t& key : installed.hotKeys) key = 0;
    installed.hotKeys[12] = vk::F1 + 5;  // volume up
    installed.hotKeys[15] = vk::F1 + 6;  // repeat
    installed.hotKeys[16] = vk::F1 + 7;  // hide: no status
    installed.volume = 0.28;
    installed.repeatMode = 0;
    InstallOptions(installed);
    CKalvorParent parent(Folders());
    Run(parent, [&](CKalvorDlg& d) {
        PlayerSettings& s = d.Settings();
        CHKTip& tip = *d.Tip();
        s.showTips = 1;
        d.OnHotKey(vk::F1 + 5, 0);  // a first press does not step the volume
        EXPECT_FALSE(tip.isVisible());
        d.OnHotKey(vk::F1 + 5, 1);
        EXPECT_EQ(tip.Text(), "Volume - 29%");
        EXPECT_TRUE(tip.isVisible());
        d.OnHotKey(vk::F1 + 6, 0);
        EXPECT_EQ(tip.Text(), "Repeat One");
        EXPECT_EQ(tip.Countdown(), CHKTip::kShowTicks);
        d.OnHotKey(vk::F1 + 7, 0);
        EXPECT_EQ(tip.Text(), "Repeat One");
        d.OnHotKey(vk::F1 + 7, 0);  // shown again

        // The display tick counts the tip down and hides it.
        EXPECT_TRUE(qttest::WaitUntil([&] { return !tip.isVisible(); }, 30000));

        s.showTips = 0;
        d.OnHotKey(vk::F1 + 6, 0);
        EXPECT_EQ(s.repeatMode, 2);  // the action runs all the same
        EXPECT_FALSE(tip.isVisible());
        EXPECT_EQ(tip.Text(), "Repeat One");

        // Suspended, no slot runs.
        d.SuspendHotKeys(true);
        d.OnHotKey(vk::F1 + 6, 0);
        EXPECT_EQ(s.repeatMode, 2);
        d.SuspendHotKeys(false);
    });
}

TEST_F(KalvorDlgTest, TheOptionsDialogSwitchesTheSkinThroughTheMainWindowAndKeepsItWhenOneFails) {
    InstallOptions(InstalledSettings(), {"Default", "Other"});
    TempEnvironment::WriteFile(env_.Path("program/skins/Broken.krs"), "not a zip");
    CKalvorParent parent(Folders());
    EXPECT_EQ(Run(parent,
                  [&](CKalvorDlg& d) {
                      const std::string shown = d.SkinPath();
                      EXPECT_FALSE(d.ChangeSkin(env_.Path("program/skins/Broken.krs")));
                      EXPECT_EQ(d.CurrentSkinPackage(), shown);
                      ASSERT_EQ(sink_.shown.size(), 1u);
                      EXPECT_EQ(sink_.shown[0].text,
                                SkinUnpacker::FailureMessage(env_.Path("program/skins/Broken.krs"),
                                                             SkinUnpacker::kNotAnArchive));
                      EXPECT_TRUE(d.ChangeSkin(shown));  // what the dialog does next
                      EXPECT_TRUE(d.Skin().Loaded());

                      // A played file with a marked range: both stay shown through the change.
                      FakePlayback& movie = *factory_.playback;
                      d.Rows().Append("/m/holiday.avi");
                      d.PlaySelected();
                      movie.duration = 100;
                      movie.position = 40;
                      d.ExecuteCommand(7, kCommandRangeStart);

                      d.ExecuteCommand(7, kCommandOptions);
                      EXPECT_TRUE(d.HotKeysSuspended());  // the shown dialog captures keys
                      auto* skins = static_cast<QListWidget*>(
                          d.Options()->Control(CKalvorOptions::kSkinsList));
                      const auto rows = skins->findItems("Other", Qt::MatchExactly);
                      ASSERT_EQ(rows.size(), 1);
                      skins->setCurrentItem(rows.front());
                      d.Options()->OnOK();
                      EXPECT_FALSE(d.HotKeysSuspended());
                      EXPECT_FALSE(d.Options()->isVisible());
                      EXPECT_EQ(d.SkinPath(), env_.Path("program/skins/Other.krs"));
                      EXPECT_EQ(fixedtext::Read(d.Settings().skinName), "Other");
                      EXPECT_EQ(d.size(), QSize(d.Skin().Width(), d.Skin().Height()));
                      EXPECT_EQ(d.Surface().TextAt(MainSurface::kTitleText), "holiday.avi");
                      EXPECT_EQ(d.Surface().TextAt(MainSurface::kRangeText), "00:00:40 - 00:00:40");
                  }),
              0);
    PlayerSettings saved;
    ASSERT_EQ(LoadSettings(Folders().userConfig, "/nonexistent", saved).source,
              SettingsSource::User);
    EXPECT_EQ(fixedtext::Read(saved.skinName), "Other");
}

TEST_F(KalvorDlgTest,
       TheMarkedRangeAndThePlaylistsRowsReachTheWizardWhoseJobTakesTheShownSubtitles) {
    InstallOptions(InstalledSettings());
    CKalvorParent parent(Folders());
    ScriptedDialogs dialogs;
    dialogs.subtitles = "/m/s.srt";
    parent.MainDialog().SetFileDialogs(&dialogs);
    EXPECT_EQ(
        Run(parent,
            [&](CKalvorDlg& d) {
                FakePlayback& movie = *factory_.playback;
                for (const char* path : {"/m/0.avi", "/m/1.avi"}) d.Rows().Append(path);
                d.Settings().currentIndex = 1;
                d.PlaySelected();
                d.ExecuteCommand(7, kCommandSubtitles);
                movie.duration = 100;
                movie.position = 40;
                d.ExecuteCommand(7, kCommandRangeStart);
                movie.position = 50;
                d.ExecuteCommand(7, kCommandRangeEnd);
                CKalvorWizard& wizard = *d.Wizard();
                EXPECT_TRUE(wizard.isVisible());
                ASSERT_EQ(wizard.List().Entries().Count(), 1);
                EXPECT_EQ(wizard.List().Entries().Entry(0), (MediaEntry{"/m/1.avi", 40.0, 50.0}));

                // The playlist's extract-video job on its first row: a fresh wizard list, then the
                // job file (korc is not installed in this program folder, so nothing starts).
                XCListCtrl& list = d.Playlist()->List();
                list.selectionModel()->select(
                    list.ItemModel().index(0, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                bool finished = false;
                QObject::connect(&wizard.Starter(), &JobStarter::JobFinished,
                                 [&](bool) { finished = true; });
                d.Playlist()->Commands().OnPlaylistCommand(5164);
                ASSERT_TRUE(qttest::WaitUntil([&] { return finished; }));
                EXPECT_EQ(wizard.List().Entries().Count(), 1);
                JobFile job;
                ASSERT_EQ(ReadJobRecords(
                              TempEnvironment::ReadFile(Folders().appData + "/KORCP.SPF"), job),
                          JobReadError::None);
                EXPECT_EQ(job.header.kind, static_cast<int32_t>(JobKind::ExtractVideo));
                EXPECT_STREQ(job.header.subtitlesPath, "/m/s.srt");
                ASSERT_EQ(job.fragments.size(), 1u);
                EXPECT_STREQ(job.fragments[0].path, "/m/0.avi");
                EXPECT_EQ(job.fragments[0].endSeconds,
                          5);  // no length known: the first five seconds

                // The main window's playlist keys run the playlist window's commands.
                d.OnKeyDown(uint16_t(vk::LetterA + ('R' - 'A')), false, true);
                EXPECT_TRUE(d.Playlist()->RandomOrder());
                ASSERT_FALSE(sink_.shown.empty());
                EXPECT_EQ(sink_.shown.back().text.rfind("Can't start ", 0), 0u)
                    << sink_.shown.back().text;
            }),
        0);
}

}  // namespace
