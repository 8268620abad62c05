// The detector's facts feed the codec pages and the timeline's formats, so they are checked
// against media made with known facts; inputs that are not media files are refused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <tuple>

#include "platform/editing/MediaDet.h"
#include "platform/editing/Mp3Delay.h"
#include "platform/media/GstInit.h"
#include "platform/media/MediaProbe.h"
#include "platform/media/PluginPreload.h"
#include "support/MediaGenerator.h"
#include "support/TempEnvironment.h"

namespace {

class MediaDetTest : public TempFolderTest {};

TEST_F(MediaDetTest, FirstAudioAndVideoStreamsGiveTheJobsFacts) {
    const std::string avi = env_.Path("clip.avi"), mp3 = env_.Path("tone.mp3");
    media::AviSpec spec{
        .seconds = 2.0, .width = 176, .height = 144, .framesPerSecond = 15, .audioRate = 22050};
    spec.audioChannels = 1;
    ASSERT_TRUE(media::MakeAvi(avi, spec));
    ASSERT_TRUE(media::MakeMp3(mp3, {.seconds = 2.0, .rate = 48000, .channels = 2}));

    editing::MediaDet det;
    editing::MediaDetFacts facts;
    std::string error;
    ASSERT_TRUE(det.Probe(avi, facts, &error)) << error;
    EXPECT_EQ(std::tuple(facts.hasVideo, facts.width, facts.height, facts.frameRate),
              std::tuple(true, 176, 144, 15.0));
    EXPECT_EQ(std::tuple(facts.hasAudio, facts.sampleRate, facts.channels, facts.kbps),
              std::tuple(true, 22050, 1, 22050 * 16 / 1000));
    EXPECT_NEAR(facts.length, 2.0, 0.1);

    ASSERT_TRUE(det.Probe(mp3, facts, &error)) << error;
    EXPECT_EQ(std::tuple(facts.hasVideo, facts.hasAudio, facts.sampleRate, facts.channels),
              std::tuple(false, true, 48000, 2));
    EXPECT_NEAR(facts.length, 2.0, 0.1);
}

// The detector reads what containers and parsers say instead of asking the discoverer, which
// loads decoders; it must come to the discoverer's facts on media as users have them.
TEST_F(MediaDetTest, ReadsTheDiscoverersFactsWithoutDecoding) {
    struct Case {
        const char* name;
        bool made;
    };
    const std::string names[] = {"mpeg4-mp3vbr.avi", "jpeg-mono.avi", "mpeg4-bframes.avi",
                                 "vbr.mp3",          "xing.mp3",      "cbr.mp3",
                                 "mono8k.wav"};
    media::AviSpec mpeg4{.seconds = 3.0,
                         .width = 318,
                         .height = 238,
                         .framesPerSecond = 25,
                         .video = media::VideoCodec::Mpeg4,
                         .audio = media::AudioCodec::Mp3,
                         .audioRate = 48000};
    mpeg4.keyFrameInterval = 50;
    media::AviSpec jpeg{
        .seconds = 2.0, .width = 175, .height = 97, .framesPerSecond = 15, .audioRate = 22050};
    jpeg.audioChannels = 1;
    media::AviSpec bframes = mpeg4;
    bframes.bFrames = 2;
    bframes.audio = media::AudioCodec::Pcm;
    ASSERT_TRUE(media::MakeAvi(env_.Path(names[0]), mpeg4));
    ASSERT_TRUE(media::MakeAvi(env_.Path(names[1]), jpeg));
    ASSERT_TRUE(media::MakeAvi(env_.Path(names[2]), bframes));
    ASSERT_TRUE(
        media::MakeMp3(env_.Path(names[3]),
                       {.seconds = 3.0, .rate = 48000, .channels = 1, .mp3 = media::Mp3Mode::Vbr}));
    ASSERT_TRUE(media::MakeMp3(
        env_.Path(names[4]),
        {.seconds = 3.0, .rate = 44100, .channels = 2, .mp3 = media::Mp3Mode::VbrXing}));
    ASSERT_TRUE(media::MakeMp3(env_.Path(names[5]), {.seconds = 3.0, .rate = 32000}));
    ASSERT_TRUE(media::MakeWav(env_.Path(names[6]), {.seconds = 2.5, .rate = 8000, .channels = 1}));

    for (const std::string& name : names) {
        const std::string path = env_.Path(name);
        editing::MediaDetFacts facts;
        ASSERT_TRUE(editing::MediaDet().Probe(path, facts)) << name;
        media::MediaFacts discovered;
        ASSERT_TRUE(media::MediaProbe().Probe(path, discovered)) << name;
        int audio = 0, video = 0;
        for (const media::StreamFacts& stream : discovered.streams) {
            if (stream.kind == media::StreamKind::Audio && audio++ == 0) {
                EXPECT_EQ(std::tuple(facts.sampleRate, facts.channels),
                          std::tuple(stream.sampleRate, stream.channels))
                    << name;
                // A lone MP3's rate is its size over its length, which the discoverer only
                // estimates without a header that counts the frames.
                if (name.ends_with(".mp3"))
                    EXPECT_NEAR(facts.kbps, stream.bitRate / 1000, 0.05 * facts.kbps) << name;
                else
                    EXPECT_EQ(facts.kbps, stream.bitRate / 1000) << name;
            }
            if (stream.kind == media::StreamKind::Video && video++ == 0) {
                EXPECT_EQ(std::tuple(facts.width, facts.height, facts.frameRate, facts.turned),
                          std::tuple(stream.width, stream.height, stream.frameRate, stream.turned))
                    << name;
            }
        }
        EXPECT_EQ(std::tuple(facts.audioStreams, facts.videoStreams), std::tuple(audio, video))
            << name;
        EXPECT_EQ(std::tuple(facts.hasAudio, facts.hasVideo), std::tuple(audio > 0, video > 0))
            << name;
        // A lone MP3's frames are counted to its end; the discoverer's length is only an
        // estimate without a header that counts them.
        if (name.ends_with(".mp3"))
            EXPECT_NEAR(facts.length, 3.0, 0.1) << name;  // within the encoder's padding
        else
            EXPECT_DOUBLE_EQ(facts.length, discovered.duration) << name;
    }
}

TEST_F(MediaDetTest, FifosFoldersNoiseAndMissingFilesAreRefused) {
    const std::string fifo = env_.Path("pipe.wav"), noise = env_.Path("noise.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TempEnvironment::WriteFile(noise, std::string(5000, '\x17'));
    editing::MediaDet det(2000);
    for (const std::string& path : {fifo, env_.Root(), noise, env_.Path("absent.wav")}) {
        editing::MediaDetFacts facts;
        facts.hasAudio = true;
        std::string error;
        EXPECT_FALSE(det.Probe(path, facts, &error)) << path;
        EXPECT_FALSE(facts.hasAudio) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

}  // namespace

namespace {

// Where an input's time starts, as players count it: a job's times are counted from there.
// A transport stream counts from its clock's first reading; an MP3 whose encoder's tag tells
// of its delay starts after it; other files start at 0.
bool LoadedBy(const char* name) {
    GstElementFactory* factory = gst_element_factory_find(name);
    if (!factory) return false;
    const bool loaded = media::PluginPreload::IsLoaded(factory);
    gst_object_unref(factory);
    return loaded;
}

[[noreturn]] void ExitWith(int code, const char* why) {
    if (*why) std::fprintf(stderr, "%s\n", why);
    std::fflush(stderr);
    std::_Exit(code);
}

// In a fresh process: probes with warm, waits until every load asked for is done, and exits 0
// when exactly the expected decoders' plugins are in, else says which is wrong and exits 1.
[[noreturn]] void ProbeAndExit(const std::string& path, media::WarmDecoders warm, bool theora,
                               bool vorbis) {
    media::InitGStreamer();
    if (LoadedBy("theoradec") || LoadedBy("vorbisdec") || LoadedBy("flacdec"))
        ExitWith(2, "a decoder was loaded before the probe");
    editing::MediaDetFacts facts;
    if (!editing::MediaDet(editing::MediaDet::kTimeoutMs, warm).Probe(path, facts))
        ExitWith(3, "the probe failed");
    // Loads run one after another in the order asked: once one asked after the probe is in,
    // every load the probe asked for is done.
    GstElementFactory* last = gst_element_factory_find("flacdec");
    media::PluginPreload::Request(last);
    for (int i = 0; i < 2000 && !media::PluginPreload::IsLoaded(last); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    gst_object_unref(last);
    if (!LoadedBy("flacdec")) ExitWith(4, "the loads never ended");
    if (LoadedBy("theoradec") != theora)
        ExitWith(1, theora ? "theoradec not loaded" : "theoradec loaded");
    if (LoadedBy("vorbisdec") != vorbis)
        ExitWith(1, vorbis ? "vorbisdec not loaded" : "vorbisdec loaded");
    ExitWith(0, "");
}

// A probe that stops before the decoders still has the plugins of the decoders its caller
// plugs next loaded meanwhile, and only theirs: a job of sound must not pay for the pictures'
// decoder, nor one that asks for none for any. Each case runs in a fresh process, where no
// decoder is loaded yet.
TEST_F(MediaDetTest, AWarmingProbeLoadsTheDecodersOfTheStreamsAskedForOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string ogg = env_.Path("both.ogg");
    ASSERT_TRUE(media::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f",
                                  "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "2",
                                  "-c:v", "libtheora", "-c:a", "libvorbis", ogg}));
    using media::WarmDecoders;
    const struct {
        WarmDecoders warm;
        bool theora, vorbis;
    } cases[] = {{WarmDecoders::None, false, false},
                 {WarmDecoders::Audio, false, true},
                 {WarmDecoders::Video, true, false},
                 {WarmDecoders::Both, true, true}};
    for (const auto& c : cases) {
        EXPECT_EXIT(ProbeAndExit(ogg, c.warm, c.theora, c.vorbis), testing::ExitedWithCode(0), "")
            << "warm " << static_cast<int>(c.warm);
    }
}

TEST(MediaDetStartTest, AnInputStartsWhereItsOwnTimeSaysAndAnMp3AfterItsTaggedDelay) {
    media::InitGStreamer();
    TempEnvironment env;
    const std::vector<std::string> tone = {"-f", "lavfi", "-i", "sine=frequency=440:duration=3"};
    const std::vector<std::string> picture = {"-f", "lavfi", "-i",
                                              "testsrc2=size=160x120:rate=25:duration=3"};
    struct Case {
        const char* name;
        std::vector<std::string> options;
        double low, high;  // of the start, seconds
    } const cases[] = {
        // ffmpeg's transport streams begin 1.4 s into their clock, which starts 0.7 s before.
        {"clip.ts", {"-c:v", "mpeg2video", "-c:a", "mp2"}, 0.6, 0.8},
        {"clip.mp4", {"-c:v", "libx264", "-bf", "2", "-c:a", "aac"}, 0.0, 0.0},
        // 576 samples of the encoder and 529 of the decoder, at 48 kHz.
        {"tagged.mp3", {"-ar", "48000", "-c:a", "libmp3lame"}, 1105 / 48000.0, 1105 / 48000.0},
        {"untagged.mp3", {"-ar", "48000", "-c:a", "libmp3lame", "-write_xing", "0"}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = tone;
        if (std::string(c.name).find(".mp3") == std::string::npos)
            arguments.insert(arguments.end(), picture.begin(), picture.end());
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(env.Path(c.name));
        std::string error;
        ASSERT_TRUE(media::RunFfmpeg(arguments, nullptr, &error)) << c.name << ": " << error;
        editing::MediaDet det;
        editing::MediaDetFacts facts;
        ASSERT_TRUE(det.Probe(env.Path(c.name), facts, &error)) << error;
        EXPECT_GE(facts.start, c.low - 1e-6) << c.name;
        EXPECT_LE(facts.start, c.high + 1e-6) << c.name;
    }
}

// The tag is read from what the file holds, within its bounds: bytes cut anywhere, or a frame
// of another layer, give no delay rather than a wrong one.
TEST(MediaDetStartTest, AnMp3TagThatIsCutOrOfAnotherLayerGivesNoDelay) {
    // An MPEG-1 layer III stereo frame header at 48 kHz, its side information, then the tag.
    std::string frame = {char(0xFF), char(0xFB), char(0x94), char(0x00)};
    frame += std::string(32, '\0') + "Info" + std::string("\0\0\0\0", 4) + "LAME3.100" +
             std::string(12, '\0') + std::string{char(0x24), char(0x02), char(0x40)};
    EXPECT_NEAR(editing::TaggedMp3Delay(frame), 1105 / 48000.0, 1e-9);
    for (size_t cut = 0; cut < frame.size(); ++cut)
        EXPECT_EQ(editing::TaggedMp3Delay(std::string_view(frame).substr(0, cut)), 0.0) << cut;
    std::string layer2 = frame;
    layer2[1] = char(0xFD);
    EXPECT_EQ(editing::TaggedMp3Delay(layer2), 0.0);
}

}  // namespace
