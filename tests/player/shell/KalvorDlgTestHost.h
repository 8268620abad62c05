#pragma once

// The main window's tests share these: recorders in place of the windows it makes and the
// services it calls, and a fixture that installs the player and runs its loop.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "common/JobFile.h"
#include "platform/keys/KeyTable.h"
#include "platform/registry/RegistryStore.h"
#include "platform/system/FixedText.h"
#include "platform/ui/ColorRef.h"
#include "player/menus/MenuXP.h"
#include "player/playback/KalvorMovie.h"
#include "player/playback/VideoCommands.h"
#include "player/playback/VideoContextMenu.h"
#include "player/playlist/XCListCtrl.h"
#include "player/settings/SettingsFile.h"
#include "player/shell/KalvorApp.h"
#include "player/shell/KalvorParent.h"
#include "player/shell/PlayerCommands.h"
#include "player/shell/StatusText.h"
#include "player/shell/WindowPlacement.h"
#include "player/skin/SkinUnpacker.h"
#include "player/wizard/JobStarter.h"
#include "support/MessageRecorder.h"
#include "support/PlayerInstall.h"
#include "support/QtApp.h"
#include "support/TempEnvironment.h"

using Events = std::vector<std::string>;

struct RecordingTarget : ILaunchTarget {
    std::vector<std::string> playlists, media;
    Events* events = nullptr;
    void OpenPlaylistAndPlay(const std::string& path) override { playlists.push_back(path); }
    void OpenMediaAndPlay(const std::string& path) override {
        media.push_back(path);
        if (events) events->push_back("open " + path);
    }
};

// The video window as the main window sees it, with a plain window in its place: every
// call is logged, and the medium's facts are set by the test.
struct FakePlayback : IPlaybackWindow {
    FakePlayback(Events& log, IMovieHost& movieHost, QWidget* owner)
        : events(log), host(movieHost), window(owner, Qt::Window) {}
    Events& events;
    IMovieHost& host;
    QWidget window;
    double position = 0.0, duration = 0.0;
    bool paused = false, hasVideo = true, hasAudio = true;
    int openResult = 1;
    bool open = false;

    static std::string Number(double v) {
        std::ostringstream text;
        text << v;
        return text.str();
    }
    QWidget* Widget() override { return &window; }
    int InitGraph() override { return Log("InitGraph"); }
    int ReleaseGraph() override {
        open = false;
        return Log("ReleaseGraph");
    }
    int CreateGraph() override { return Log("CreateGraph"); }
    int CloseGraph() override {
        open = false;
        return Log("CloseGraph" + (note ? note() : std::string()));
    }
    std::function<std::string()> note;  // appended to what CloseGraph logs
    void OpenMedia(const std::string& path, std::function<void(int)> done) override {
        Log("OpenMedia " + path);
        open = openResult == 1;
        paused = false;
        done(openResult);
    }
    int Play() override {
        paused = false;
        return Log("Play");
    }
    int TogglePause() override {
        paused = !paused;
        return Log("TogglePause");
    }
    int Stop() override {
        paused = false;
        position = 0.0;
        return Log("Stop");
    }
    int SetVolume(double volume) override { return Log("SetVolume " + Number(volume)); }
    int SetPosition(double seconds) override {
        position = seconds;
        return Log("SetPosition " + Number(seconds));
    }
    double GetPosition() override { return position; }
    double Duration() override { return open ? duration : 0.0; }
    bool Paused() override { return paused; }
    bool HasVideo() override { return open && hasVideo; }
    bool HasMedia() override { return open && (hasVideo || hasAudio); }
    int LoadSubtitles(const std::string& path) override {
        subtitles = path;
        return Log("LoadSubtitles " + path);
    }
    std::string subtitles;
    std::string SubtitlesPath() override { return subtitles; }
    // As the video window does: the graph pauses (not by the user), then the sequencing.
    int EndOfMedia() override {
        Log("EndOfMedia");
        host.StopRangeEndTimer();
        host.AfterEndOfMedia();
        return 1;
    }
    int Log(const std::string& call) {
        events.push_back(call);
        return 1;
    }
};

struct RecordingPlaylist : CKalvorPlaylist {
    RecordingPlaylist(Events& log, IPlaylistWindowHost& host, QWidget* parent)
        : CKalvorPlaylist(host, parent), events(log), main(dynamic_cast<QWidget*>(&host)) {}
    void LayoutPlaylist() override {
        CKalvorPlaylist::LayoutPlaylist();
        events.push_back(std::string("layout") + (main->isVisible() ? " shown" : ""));
    }
    Events& events;
    QWidget* main;  // the main window is the host
};

// Records each window as it is made, with the parent it was given.
struct RecordingFactory : PlayerWindowFactory {
    Events events;
    QWidget* owner = nullptr;
    FakePlayback* playback = nullptr;
    bool realVideo = false;  // the player's own video window instead of the recorder
    bool realTray = false;   // a tray icon object, never shown: the test clicks it
    std::function<void()> trayGone;
    std::string Of(QWidget* parent) const {
        return parent == owner ? "owner" : playback && parent == playback->Widget() ? "movie" : "?";
    }
    std::unique_ptr<IPlaybackWindow> CreatePlaybackWindow(IMovieHost& host,
                                                          QWidget* parent) override {
        events.push_back("playback<-" + Of(parent));
        if (realVideo) return PlayerWindowFactory::CreatePlaybackWindow(host, parent);
        auto made = std::make_unique<FakePlayback>(events, host, parent);
        playback = made.get();
        return made;
    }
    std::unique_ptr<CEffectControls> CreateEffectControls(IPlaybackWindow* movie,
                                                          QWidget* parent) override {
        events.push_back("effects<-" + Of(parent) + (movie == playback ? " with movie" : ""));
        return PlayerWindowFactory::CreateEffectControls(movie, parent);
    }
    std::unique_ptr<CKalvorOptions> CreateOptions(IOptionsHost* host, QWidget* parent) override {
        events.push_back("options<-" + Of(parent));
        return PlayerWindowFactory::CreateOptions(host, parent);
    }
    std::unique_ptr<CKalvorWizard> CreateWizard(IWizardHost& host, QWidget* parent) override {
        events.push_back("wizard<-" + Of(parent));
        return PlayerWindowFactory::CreateWizard(host, parent);
    }
    std::unique_ptr<CKalvorPlaylist> CreatePlaylist(IPlaylistWindowHost& host,
                                                    QWidget* parent) override {
        events.push_back("playlist<-" + Of(parent));
        return std::make_unique<RecordingPlaylist>(events, host, parent);
    }
    std::unique_ptr<CHKTip> CreateTip(QWidget* parent) override {
        events.push_back("tip<-" + Of(parent));
        return PlayerWindowFactory::CreateTip(parent);
    }
    std::unique_ptr<QSystemTrayIcon> CreateTrayIcon(QWidget*) override {
        events.push_back("tray");
        if (!realTray) return nullptr;
        auto tray = std::make_unique<QSystemTrayIcon>();
        QObject::connect(tray.get(), &QObject::destroyed, [this] {
            if (trayGone) trayGone();
        });
        return tray;
    }
};

struct RecordingHook : IHotKeyHook {
    Events* events = nullptr;
    const CKalvorDlg* dlg = nullptr;
    bool Install(QWidget* window) override {
        events->push_back(std::string("hook") +
                          (window == dlg && dlg->Skin().Loaded() ? " after skin" : ""));
        return true;
    }
    void Remove() override {
        if (removed) removed();
    }
    std::function<void()> removed;
    void Suspend() override {}
    void Resume() override {}
};

struct ScriptedDialogs : IFileDialogs {
    std::optional<std::string> media, subtitles;
    std::optional<std::string> AskMediaFile(QWidget*) override { return media; }
    std::optional<std::string> AskSubtitleFile(QWidget*) override { return subtitles; }
};

struct CountingPowerOff : IPowerOff {
    int calls = 0;
    void PowerOff() override { ++calls; }
};

// Put in place of the main window's own full screen for as long as it lives.
struct CountingFullScreen : IFullScreenSwitch {
    CountingFullScreen(Events& log, CKalvorDlg& dlg) : events(&log), settings(&dlg.Settings()) {
        dlg.SetFullScreenSwitch(this);
    }
    Events* events;
    PlayerSettings* settings;
    void ToggleFullScreen() override {
        settings->fullScreen = settings->fullScreen ? 0 : 1;
        events->push_back("ToggleFullScreen");
    }
    void TakeBackRevealedWindows() override { events->push_back("TakeBackRevealedWindows"); }
};

struct RecordingPlaylistCommands : IPlaylistKeyCommands {
    std::vector<VideoKeyAction> run;
    void RunPlaylistCommand(VideoKeyAction action) override { run.push_back(action); }
};

class KalvorDlgTest : public TempFolderTest {
protected:
    PlayerFolders Folders() const { return InstalledFolders(env_); }
    void InstallOptions(const PlayerSettings& s, std::vector<std::string> skins = {"Default"}) {
        InstallPlayer(env_, s, skins);
    }
    // Runs the player's loop with the recorders in place; check runs once start-up is done.
    int Run(CKalvorParent& parent, const std::function<void(CKalvorDlg&)>& check = {}) {
        CKalvorDlg& dlg = parent.MainDialog();
        factory_.owner = &parent;
        dlg.SetWindowFactory(&factory_);
        QTimer::singleShot(0, &dlg, [&] {
            if (dlg.IsBusy()) return;  // the start failed and is ending by itself
            if (check) check(dlg);
            dlg.close();
        });
        return parent.DoModal();
    }

    MessageRecorder sink_;
    RecordingFactory factory_;
};

// The events logged since mark.
inline Events Since(const Events& events, size_t mark) {
    return Events(events.begin() + long(mark), events.end());
}

inline const Events kOpenRow0 = {"ReleaseGraph",  "CreateGraph",   "OpenMedia /m/0.avi",
                                 "SetVolume 0.5", "SetPosition 0", "Play"};
inline const Events kOpenRow1 = {"ReleaseGraph",  "CreateGraph",   "OpenMedia /m/1.avi",
                                 "SetVolume 0.5", "SetPosition 0", "Play"};
