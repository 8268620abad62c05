#pragma once

// What the tests of the video window share: a host without a main window that keeps the
// settings and counts its calls, and the renderers the graph is built with. No test may
// need a sound card: the sound always goes to a fake sink.

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "player/playback/KalvorMovie.h"
#include "player/playback/MovieHost.h"
#include "player/playback/SinkFactory.h"
#include "player/playback/SystemSinks.h"
#include "support/QtApp.h"

class TestMovieHost : public IMovieHost {
public:
    TestMovieHost() { std::strcpy(settings.audioDevice, "AUTODETECT"); }

    PlayerSettings settings{};
    bool enabled = true;
    bool endOnMainThread = false;
    int enableCalls = 0, rangeTimerStops = 0, endsOfMedia = 0;
    std::vector<std::string> problems;  // what the user was told

    PlayerSettings& Settings() override { return settings; }
    void EnableMainWindow(bool enable) override {
        enabled = enable;
        ++enableCalls;
    }
    void StopRangeEndTimer() override { ++rangeTimerStops; }
    void AfterEndOfMedia() override {
        ++endsOfMedia;
        endOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    void ReportProblem(const std::string& text) override { problems.push_back(text); }
};

// Sinks that run against the clock like the real ones; nobody pulls most samples, so the
// app sink must neither stall nor wait for them at the end.
class ClockedAppSinks : public ISinkFactory {
public:
    GstElement* CreateVideoRenderer() override {
        return gst_parse_launch("appsink sync=1 max-buffers=1 drop=1 wait-on-eos=0", nullptr);
    }
    GstElement* CreateAudioSink(const std::string&) override {
        return gst_parse_launch("fakesink sync=1", nullptr);
    }
};

// The system's renderer, drawing into the window on the X server.
class SilentWindowSinks : public CSystemSinks {
public:
    GstElement* CreateAudioSink(const std::string&) override {
        return gst_element_factory_make("fakesink", nullptr);
    }
};

// Opens the movie's mediaPath and runs the event loop until the open has answered: 1 or 0,
// or -1 when it never did.
inline int OpenAndWait(CKalvorMovie& movie) {
    int result = -1;
    movie.OpenMedia([&result](int opened) { result = opened; });
    qttest::WaitUntil([&result] { return result != -1; });
    return result;
}

// Makes the movie's window and graph as the player does, with these sinks, and opens path: as
// OpenAndWait answers.
inline int MakeAndOpen(CKalvorMovie& movie, ISinkFactory& sinks, const std::string& path) {
    movie.SetSinkFactory(&sinks);
    movie.OnInitDialog();
    movie.InitGraph();
    movie.CreateGraph();
    movie.mediaPath = path;
    return OpenAndWait(movie);
}

// Grabs the window from its screen until a grab passes good, for at most 30 s; the last grab.
inline QImage GrabUntil(QWidget& window, const std::function<bool(const QImage&)>& good) {
    QImage shot;
    QScreen* screen = window.screen();
    qttest::WaitUntil(
        [&] {
            shot = screen ? screen->grabWindow(window.winId()).toImage() : QImage();
            return good(shot);
        },
        30000);
    return shot;
}

// Runs the event loop until what was asked of the graph worker has been done and answered.
inline bool Settle(CKalvorMovie& movie) {
    return qttest::WaitUntil([&movie] { return !movie.WorkerBusy(); });
}
