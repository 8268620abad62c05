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

// An MP3's length is what its frames add up to, in the playlist, the seek bar and korc's
// detector alike: also for a VBR file without a frame count whose silent first half makes an
// estimate from its start far too long. The bar and the time follow the position, and a click
// at half the bar lands in the middle.
TEST(PlaybackOutcome, AnMp3HasItsTrueLengthEverywhereAndAClickAtHalfSeeksToTheMiddle) {
    TempEnvironment env;
    const double length = 60.0, close = 0.1;  // within the encoder's padding
    struct Case {
        const char* name;
        media::AudioSpec spec;  // seconds 0: the quiet-then-loud file
    };
    const Case cases[] = {
        {"cbr.mp3", {.seconds = length, .mp3 = media::Mp3Mode::Cbr}},
        {"vbr-no-xing.mp3",
         {.seconds = length, .rate = 48000, .channels = 1, .mp3 = media::Mp3Mode::Vbr}},
        {"quiet-then-loud.mp3", {.seconds = 0}},
    };
    std::vector<double> detected;  // korc's length of each
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(c.spec.seconds > 0 ? media::MakeMp3(env.Path(c.name), c.spec, &error)
                                       : media::MakeQuietThenLoudMp3(env.Path(c.name), length,
                                                                     &error))
            << error;
        editing::MediaDetFacts facts;
        ASSERT_TRUE(editing::MediaDet().Probe(env.Path(c.name), facts, &error)) << error;
        detected.push_back(facts.length);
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
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            const std::string path = env.Path(cases[i].name);
            dlg.DropFiles({path});
            ASSERT_EQ(dlg.CurrentFile(), path);
            MediaEntryLists& rows = dlg.Rows().Entries();
            ASSERT_TRUE(qttest::WaitUntil(
                [&] {  // the bar takes the counted length when it comes, after the estimate
                    return std::abs(rows.Entry(0).end - dlg.MediaDuration()) < 1e-6;
                },
                kWaitMs))
                << "seek bar " << dlg.MediaDuration() << ", playlist " << rows.Entry(0).end;
            // One rule: the three agree to the sample.
            EXPECT_NEAR(dlg.MediaDuration(), length, close);
            EXPECT_NEAR(detected[i], dlg.MediaDuration(), 1e-6);
            ASSERT_TRUE(
                qttest::WaitUntil([&] { return dlg.CurrentPosition() > 0.5 && shown(); }, kWaitMs));
            // The bar keeps the true length while the graph's estimate changes with the rate.
            EXPECT_NEAR(dlg.MediaDuration(), length, close);

            Click(&dlg, QPoint(bar.x() + bar.width() / 2, bar.y() + bar.height() / 2));
            EXPECT_NEAR(dlg.CurrentPosition(), length / 2, 1.0);
            EXPECT_NEAR(Seconds(dlg.Surface().TextAt(MainSurface::kTimeText)), length / 2, 1);
            ASSERT_TRUE(qttest::WaitUntil(
                [&] { return dlg.CurrentPosition() > length / 2 + 0.5 && shown(); }, kWaitMs));
            EXPECT_LT(dlg.CurrentPosition(), length / 2 + 10);
        }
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
