// A media file's length by the one rule, against ffprobe's reading of the same file packet
// by packet: a lone MPEG audio stream's length is what its frames add up to, whatever its
// start says; a file with a container keeps the container's.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <sstream>

#include "platform/media/LengthRule.h"
#include "platform/media/MediaProbe.h"
#include "support/MediaGenerator.h"
#include "support/TempEnvironment.h"

namespace {

// Where ffprobe's last packet of any stream of the file ends, seconds; -1 when unread.
double PacketEnd(const std::string& path) {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "packet=pts_time,duration_time", "-of",
                            "csv=p=0", QString::fromStdString(path)});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return -1.0;
    std::istringstream lines(probe.readAllStandardOutput().toStdString());
    double end = -1.0;
    for (std::string line; std::getline(lines, line);) {
        double pts = 0, duration = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf", &pts, &duration) == 2)
            end = std::max(end, pts + duration);
    }
    return end;
}

class LengthRuleTest : public TempFolderTest {};

TEST_F(LengthRuleTest, TheLengthIsWhatTheFramesAddUpToAsAnIndependentReaderCountsThem) {
    const struct {
        const char* name;
        bool counted;  // the rule reads its frames
    } cases[] = {
        {"quiet-then-loud.mp3", true},
        {"cbr.mp3", true},
        {"tone.wav", false},
        {"clip.avi", false},  // MP3 sound in a container that counts it
    };
    std::string error;
    ASSERT_TRUE(media::MakeQuietThenLoudMp3(env_.Path(cases[0].name), 30.0, &error)) << error;
    ASSERT_TRUE(media::MakeMp3(env_.Path(cases[1].name), {.seconds = 7.0}, &error)) << error;
    ASSERT_TRUE(media::MakeWav(env_.Path(cases[2].name), {.seconds = 5.0}, &error)) << error;
    ASSERT_TRUE(media::MakeAvi(env_.Path(cases[3].name),
                               {.seconds = 4.0,
                                .width = 160,
                                .height = 120,
                                .video = media::VideoCodec::Mpeg4,
                                .audio = media::AudioCodec::Mp3},
                               &error))
        << error;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RegularFile file(env_.Path(c.name));
        media::MediaFacts probed;
        ASSERT_TRUE(media::MediaProbe().Probe(file, probed));
        EXPECT_EQ(media::LengthRule::CountsFrames(probed), c.counted);
        const double reference = PacketEnd(env_.Path(c.name));
        ASSERT_GT(reference, 0.0);
        // Within a frame of sound (26 ms) or of pictures.
        EXPECT_NEAR(media::LengthRule().Length(file, probed), reference, 0.045);
    }
}

// What cannot be counted keeps the probe's figure, and a file without one has no length.
TEST_F(LengthRuleTest, WhatCannotBeCountedKeepsTheEstimate) {
    TempEnvironment::WriteFile(env_.Path("noise.mp3"), std::string(4000, '\x55'));
    const RegularFile file(env_.Path("noise.mp3"));
    media::MediaFacts probed;
    probed.streams.push_back(
        {.kind = media::StreamKind::Audio,
         .caps = "audio/mpeg, mpegversion=(int)1, layer=(int)3, rate=(int)44100, channels=(int)2"});
    ASSERT_TRUE(media::LengthRule::CountsFrames(probed));
    probed.duration = 12.5;
    EXPECT_EQ(media::LengthRule().Length(file, probed), 12.5);
    probed.duration = 0.0;
    EXPECT_EQ(media::LengthRule().Length(file, probed), 0.0);
    EXPECT_EQ(media::LengthRule().Length(RegularFile(env_.Path("absent.mp3")), probed), 0.0);
}

}  // namespace
