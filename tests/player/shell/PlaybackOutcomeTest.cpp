// The player with its own video window and generated media, sound going to sinks the test
// makes: lengths that the stream tells late, a medium that fails while it plays, files that
// cannot be played, and playback without a sound device, each said to the user.

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <functional>

#include "platform/editing/MediaDet.h"
#include "player/playback/KalvorMovie.h"
#include "player/playlist/MediaEntryLists.h"
#include "player/settings/SettingsFile.h"
#include "player/shell/HKTip.h"
#include "player/shell/KalvorParent.h"
#include "support/MediaGenerator.h"
#include "support/PlayerInstall.h"
#include "support/PlayerOnX.h"
#include "support/QtApp.h"
#include "support/TempEnvironment.h"

namespace {

constexpr int kWaitMs = 15000;

// Sound in real time into nothing; the output made while failAfter is set stops the stream
// with an error after that many buffers, as a device that goes away would.
struct TestSinks : ISinkFactory {
    int failAfter = 0;
    GstElement* CreateVideoRenderer() override {
        return gst_element_factory_make("fakesink", nullptr);
    }
    GstElement* CreateAudioSink(const std::string&) override {
        const std::string description =
            (failAfter > 0 ? "identity error-after=" + std::to_string(failAfter) + " ! " : "") +
            "fakesink sync=true";
        failAfter = 0;
        return gst_parse_bin_from_description(description.c_str(), TRUE, nullptr);
    }
};

// The player started in env with installed settings; body runs in its loop with the sinks
// in place.
void WithPlayer(TempEnvironment& env, const std::function<void(CKalvorDlg&, TestSinks&)>& body) {
    PlayerSettings installed = InstalledSettings();
    installed.autostartPlayback = 1;
    installed.resumeLastMovie = 0;
    installed.repeatMode = 2;  // off: nothing follows the last row
    installed.showTips = 0;    // problems are shown all the same
    const PlayerFolders folders = InstallPlayer(env, installed);
    CKalvorParent parent(folders);
    TestSinks sinks;
    EXPECT_EQ(RunPlayer(parent, [&](CKalvorDlg& dlg) {
        ASSERT_NE(dlg.Video(), nullptr);
        dlg.Video()->SetSinkFactory(&sinks);
        body(dlg, sinks);
        dlg.close();
    }), 0);
}

void Click(QWidget* window, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), window->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
}

int Seconds(const std::string& timeText) {
    int h = 0, m = 0, s = 0;
    return std::sscanf(timeText.c_str(), "%d:%d:%d", &h, &m, &s) == 3 ? h * 3600 + m * 60 + s : -1;
}

TEST(PlaybackOutcome, AnMp3sLengthShowsSoonAfterOpeningAndAClickAtHalfSeeksToTheMiddle) {
    TempEnvironment env;
    struct Case {
        const char* name;
        media::AudioSpec spec;
    };
    const Case cases[] = {
        {"cbr.mp3", {.seconds = 60.0, .mp3 = media::Mp3Mode::Cbr}},
        {"vbr-no-xing.mp3",
         {.seconds = 60.0, .rate = 48000, .channels = 1, .mp3 = media::Mp3Mode::Vbr}},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(media::MakeMp3(env.Path(c.name), c.spec, &error)) << error;
    }
    WithPlayer(env, [&](CKalvorDlg& dlg, TestSinks&) {
        const QRect bar = dlg.Skin().SeekRect();
        // The display tick puts the bar where the position is in the length, and the time.
        const auto shown = [&] {
            const double fraction = dlg.CurrentPosition() / dlg.MediaDuration();
            return std::abs(dlg.Surface().SeekPosition() - (bar.x() + fraction * bar.width())) <=
                       2 &&
                   Seconds(dlg.Surface().TextAt(MainSurface::kTimeText)) ==
                       int(dlg.CurrentPosition());
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dlg.OpenMediaAndPlay(env.Path(c.name));
            ASSERT_TRUE(qttest::WaitUntil(
                [&] { return std::abs(dlg.MediaDuration() - 60.0) < 2.0; }, kWaitMs))
                << dlg.MediaDuration();
            ASSERT_TRUE(
                qttest::WaitUntil([&] { return dlg.CurrentPosition() > 0.5 && shown(); }, kWaitMs));

            Click(&dlg, QPoint(bar.x() + bar.width() / 2, bar.y() + bar.height() / 2));
            EXPECT_NEAR(dlg.CurrentPosition(), 30.0, 1.0);
            EXPECT_NEAR(Seconds(dlg.Surface().TextAt(MainSurface::kTimeText)), 30, 1);
            ASSERT_TRUE(qttest::WaitUntil([&] { return dlg.CurrentPosition() > 30.5 && shown(); },
                                          kWaitMs));
            EXPECT_LT(dlg.CurrentPosition(), 40.0);
        }
    });
}

// A VBR MP3 without a frame count whose first half is silent: estimated from its start it
// looks far longer than it is. The playlist, the seek bar and korc's detector all take the
// length its frames add up to, and a click at half the bar lands in the middle.
TEST(PlaybackOutcome, AVbrMp3QuietThenLoudHasItsTrueLengthInThePlaylistTheSeekBarAndKorc) {
    TempEnvironment env;
    const std::string path = env.Path("quiet-then-loud.mp3");
    std::string error;
    ASSERT_TRUE(media::MakeQuietThenLoudMp3(path, 60.0, &error)) << error;
    editing::MediaDetFacts facts;
    ASSERT_TRUE(editing::MediaDet().Probe(path, facts, &error)) << error;
    const double length = 60.0, close = 0.1;  // within the encoder's padding
    EXPECT_NEAR(facts.length, length, close);
    WithPlayer(env, [&](CKalvorDlg& dlg, TestSinks&) {
        const QRect bar = dlg.Skin().SeekRect();
        dlg.DropFiles({path});
        ASSERT_EQ(dlg.CurrentFile(), path);
        MediaEntryLists& rows = dlg.Rows().Entries();
        ASSERT_TRUE(qttest::WaitUntil(
            [&] {
                return rows.Entry(0).end != -1.0 && std::abs(dlg.MediaDuration() - length) < close;
            },
            kWaitMs))
            << "seek bar " << dlg.MediaDuration() << ", playlist " << rows.Entry(0).end;
        EXPECT_NEAR(rows.Entry(0).end, length, close);
        // One rule: the three agree to the sample.
        EXPECT_NEAR(rows.Entry(0).end, dlg.MediaDuration(), 1e-6);
        EXPECT_NEAR(facts.length, dlg.MediaDuration(), 1e-6);
        // The seek bar keeps the true length while the graph's estimate changes with the
        // bit rate.
        ASSERT_TRUE(qttest::WaitUntil([&] { return dlg.CurrentPosition() > 0.5; }, kWaitMs));
        EXPECT_NEAR(dlg.MediaDuration(), length, close);

        Click(&dlg, QPoint(bar.x() + bar.width() / 2, bar.y() + bar.height() / 2));
        EXPECT_NEAR(dlg.CurrentPosition(), length / 2, 1.0);
        EXPECT_NEAR(Seconds(dlg.Surface().TextAt(MainSurface::kTimeText)), length / 2, 1);
        EXPECT_NEAR(dlg.Surface().SeekPosition(), bar.x() + bar.width() / 2, 2);
    });
}

// A file that cannot be opened leaves nothing of the file before on the bar or the time.
TEST(PlaybackOutcome, AFailedOpenShowsNoPositionOfTheFileBefore) {
    TempEnvironment env;
    std::string error;
    ASSERT_TRUE(media::MakeWav(env.Path("tone.wav"), {.seconds = 20.0}, &error)) << error;
    TempEnvironment::WriteFile(env.Path("notes.txt"), "not a medium\n");
    WithPlayer(env, [&](CKalvorDlg& dlg, TestSinks&) {
        const QRect bar = dlg.Skin().SeekRect();
        dlg.OpenMediaAndPlay(env.Path("tone.wav"));
        ASSERT_TRUE(qttest::WaitUntil(
            [&] { return dlg.MediaDuration() > 0.0 && dlg.CurrentPosition() > 0.2; }, kWaitMs));
        Click(&dlg, QPoint(bar.x() + bar.width() / 2, bar.y() + bar.height() / 2));
        ASSERT_NEAR(dlg.CurrentPosition(), 10.0, 1.0);
        ASSERT_GT(dlg.Surface().SeekPosition(), bar.x() + bar.width() / 4);

        for (const char* name : {"notes.txt", "gone.wav"}) {
            SCOPED_TRACE(name);
            dlg.OpenMediaAndPlay(env.Path(name));
            // The open answers later, off the window's thread.
            EXPECT_TRUE(qttest::WaitUntil(
                [&] { return dlg.Surface().SeekPosition() == bar.x(); }, kWaitMs));
            EXPECT_EQ(dlg.Surface().TextAt(MainSurface::kTimeText), "00:00:00");
            EXPECT_EQ(dlg.CurrentPosition(), 0.0);
        }
    });
}

TEST(PlaybackOutcome, AMediumThatFailsMovesOnAndWhatCannotPlayIsSaid) {
    TempEnvironment env;
    media::AudioSpec spec;
    spec.seconds = 4.0;
    std::string error;
    ASSERT_TRUE(media::MakeWav(env.Path("first.wav"), spec, &error)) << error;
    ASSERT_TRUE(media::MakeWav(env.Path("second.wav"), spec, &error)) << error;
    TempEnvironment::WriteFile(env.Path("notes.txt"), "not a medium\n");
    testing::internal::CaptureStderr();
    WithPlayer(env, [&](CKalvorDlg& dlg, TestSinks& sinks) {
        // The first file's sound stops with an error about a second in: the second row plays.
        sinks.failAfter = 40;
        dlg.DropFiles({env.Path("first.wav"), env.Path("second.wav")});
        ASSERT_EQ(dlg.CurrentFile(), env.Path("first.wav"));
        ASSERT_TRUE(qttest::WaitUntil([&] { return dlg.CurrentFile() == env.Path("second.wav"); },
                                      kWaitMs));
        EXPECT_EQ(dlg.Rows().CurrentRow(), 1);
        EXPECT_EQ(dlg.Tip()->Text().rfind("first.wav: ", 0), 0u) << dlg.Tip()->Text();
        EXPECT_TRUE(dlg.Tip()->isVisible());
        ASSERT_TRUE(qttest::WaitUntil([&] { return dlg.CurrentPosition() > 0.5; }, kWaitMs));

        // Said once the open has failed, which is after the call.
        const auto said = [&](const char* text) {
            return qttest::WaitUntil([&] { return dlg.Tip()->Text().rfind(text, 0) == 0; },
                                     kWaitMs);
        };
        dlg.OpenMediaAndPlay(env.Path("notes.txt"));
        EXPECT_TRUE(said("notes.txt cannot be played")) << dlg.Tip()->Text();
        dlg.OpenMediaAndPlay(env.Path("gone.wav"));
        EXPECT_TRUE(said("gone.wav cannot be played")) << dlg.Tip()->Text();
    });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Kalvor: first.wav: "), std::string::npos) << said;
    EXPECT_NE(said.find("Kalvor: notes.txt cannot be played"), std::string::npos) << said;
    EXPECT_NE(said.find("Kalvor: gone.wav cannot be played"), std::string::npos) << said;
    // Both files played into sinks that drop the sound: that is said once.
    const std::string silent = "playback is silent";
    const size_t first = said.find(silent);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(silent, first + 1), std::string::npos) << said;
}

}  // namespace
