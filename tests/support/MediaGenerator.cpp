#include "support/MediaGenerator.h"

#include <gst/gst.h>

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace media {
namespace {

void EnsureGst() {
    static std::once_flag once;
    std::call_once(once, [] {
        gst_init(nullptr, nullptr);
        // Streaming threads still winding down at exit trip the leak checker's scan.
        std::atexit(gst_deinit);
    });
}

bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Samples per buffer that divide the total exactly, so files hold exactly that many.
int SamplesPerBuffer(long total) {
    for (int size = 4096; size > 1; --size) {
        if (total % size == 0) return size;
    }
    return 1;
}

std::string AudioSource(const AudioSpec& spec) {
    const long total = std::lround(spec.seconds * spec.rate);
    const int perBuffer = SamplesPerBuffer(total);
    char text[512];
    std::snprintf(text, sizeof text,
                  "audiotestsrc wave=sine freq=%g samplesperbuffer=%d num-buffers=%ld ! "
                  "audio/x-raw,format=S16LE,rate=%d,channels=%d,layout=interleaved",
                  spec.frequency, perBuffer, total / perBuffer, spec.rate, spec.channels);
    return text;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Mp3Encoder(Mp3Mode mode) {
    switch (mode) {
        case Mp3Mode::Cbr:
            return " ! lamemp3enc target=bitrate bitrate=128 cbr=true";
        case Mp3Mode::Vbr:
            return " ! lamemp3enc target=quality quality=4";
        case Mp3Mode::VbrXing:
            return " ! lamemp3enc target=quality quality=4 ! xingmux";
    }
    return {};
}

}  // namespace

bool RunPipeline(const std::string& description, std::string* error, int timeoutSeconds) {
    EnsureGst();
    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &parseError);
    if (parseError) {
        const std::string text = parseError->message;
        g_error_free(parseError);
        if (pipeline) gst_object_unref(pipeline);
        return Fail(error, "cannot build \"" + description + "\": " + text);
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, GstClockTime(timeoutSeconds) * GST_SECOND,
        static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ok = false;
    if (!message) {
        Fail(error, "timed out: " + description);
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* runError = nullptr;
        gst_message_parse_error(message, &runError, nullptr);
        Fail(error, std::string(runError ? runError->message : "error") + ": " + description);
        if (runError) g_error_free(runError);
    } else {
        ok = true;
    }
    if (message) gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

bool MakeAvi(const std::string& path, const AviSpec& spec, std::string* error) {
    const long frames = std::lround(spec.seconds * spec.framesPerSecond);
    char video[512];
    // A moving pattern, so that consecutive frames differ.
    std::snprintf(video, sizeof video,
                  "videotestsrc pattern=%s horizontal-speed=4 num-buffers=%ld ! "
                  "video/x-raw,format=I420,width=%d,height=%d,framerate=%d/1 ! ",
                  spec.pattern.c_str(), frames, spec.width, spec.height, spec.framesPerSecond);
    std::string description = video;
    if (spec.video == VideoCodec::Jpeg) {
        description += "jpegenc ! mux. ";
    } else {
        description += "avenc_mpeg4";
        if (spec.keyFrameInterval > 0)
            description += " gop-size=" + std::to_string(spec.keyFrameInterval);
        if (spec.bFrames > 0) description += " max-bframes=" + std::to_string(spec.bFrames);
        description += " ! mpeg4videoparse ! mux. ";
    }
    if (spec.audio != AudioCodec::None) {
        AudioSpec audio;
        audio.seconds = spec.audioSeconds > 0.0 ? spec.audioSeconds : spec.seconds;
        audio.rate = spec.audioRate;
        audio.channels = spec.audioChannels;
        audio.frequency = spec.audioFrequency;
        description += AudioSource(audio);
        if (spec.audio == AudioCodec::Mp3)
            description += Mp3Encoder(spec.mp3) + " ! mpegaudioparse";
        description += " ! mux. ";
    }
    description += "avimux name=mux ! filesink location=" + Quoted(path);
    return RunPipeline(description, error);
}

bool MakeWav(const std::string& path, const AudioSpec& spec, std::string* error) {
    return RunPipeline(AudioSource(spec) + " ! wavenc ! filesink location=" + Quoted(path), error);
}

bool MakeMp3(const std::string& path, const AudioSpec& spec, std::string* error) {
    return RunPipeline(
        AudioSource(spec) + Mp3Encoder(spec.mp3) + " ! filesink location=" + Quoted(path), error);
}

bool MakeQuietThenLoudMp3(const std::string& path, double seconds, std::string* error) {
    char source[160];
    std::snprintf(source, sizeof source,
                  "aevalsrc='if(lt(t,%g),0,0.8*(2*random(0)-1))':s=44100:d=%g", seconds / 2,
                  seconds);
    return RunFfmpeg({"-f", "lavfi", "-i", source, "-c:a", "libmp3lame", "-q:a", "2", "-write_xing",
                      "0", "-id3v2_version", "0", path},
                     nullptr, error);
}

namespace {
// Grey levels of the octal digits, far enough apart to survive the encoder. The picture's
// fifths: the level of 0, the three digits, the level of 7, so that a reader maps the levels
// back whatever range the converters gave them.
constexpr int kDigitBase = 16, kDigitStep = 28;
}  // namespace

bool MakeIndexedVideo(const std::string& path, double seconds, int framesPerSecond, int keySeconds,
                      std::string* error) {
    char source[400];
    std::snprintf(source, sizeof source,
                  "color=c=black:s=160x120:r=%d:d=%g,format=gray,"
                  "geq=lum='%d+%d*if(lt(X,W/5),0,if(lt(X,2*W/5),mod(floor(N/64),8),"
                  "if(lt(X,3*W/5),mod(floor(N/8),8),if(lt(X,4*W/5),mod(N,8),7))))'",
                  framesPerSecond, seconds, kDigitBase, kDigitStep);
    return RunFfmpeg({"-f", "lavfi", "-i", source, "-c:v", "mpeg4", "-q:v", "2", "-bf", "0",
                      "-sc_threshold", "1000000000", "-g",
                      std::to_string(keySeconds * framesPerSecond), "-pix_fmt", "yuv420p", path},
                     nullptr, error);
}

int IndexedPictureNumber(int width, int height, const std::function<int(int x, int y)>& grey) {
    const auto level = [&](int fifth) { return grey(width * (2 * fifth + 1) / 10, height / 2); };
    const double zero = level(0), step = (level(4) - zero) / 7.0;
    if (step < 8) return -1;  // no indexed picture
    int index = 0;
    for (int fifth = 1; fifth <= 3; ++fifth) {
        const double digit = (level(fifth) - zero) / step;
        const long rounded = std::lround(digit);
        if (rounded < 0 || rounded > 7 || std::abs(digit - rounded) > 0.3) return -1;
        index = index * 8 + int(rounded);
    }
    return index;
}

bool MakePicture(const std::string& path, int width, int height, PictureFormat format,
                 std::string* error) {
    const std::string png = format == PictureFormat::Png ? path : path + ".png";
    char description[512];
    std::snprintf(description, sizeof description,
                  "videotestsrc num-buffers=1 ! video/x-raw,width=%d,height=%d ! videoconvert ! "
                  "pngenc ! filesink location=%s",
                  width, height, Quoted(png).c_str());
    if (!RunPipeline(description, error)) return false;
    if (format == PictureFormat::Png) return true;
    // GStreamer has no BMP encoder; the picture is converted after.
    const QImage image(QString::fromStdString(png));
    const bool saved = !image.isNull() && image.save(QString::fromStdString(path), "BMP");
    std::remove(png.c_str());
    return saved || Fail(error, "cannot write " + path);
}

bool MakeSrtLargerThan(const std::string& path, size_t minBytes, std::string* error) {
    std::string cues;
    for (int n = 1; cues.size() <= minBytes; ++n)
        cues += std::to_string(n) + "\n00:00:00,000 --> 00:00:02,000\nCUE\n\n";
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(cues.data(), 1, cues.size(), file) == cues.size();
    if (file && std::fclose(file) != 0) return Fail(error, "cannot write " + path);
    return written || Fail(error, "cannot write " + path);
}

Mp3Rates ReadMp3Rates(const std::string& path) {
    static constexpr int kKbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                      112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int kRates[4] = {44100, 48000, 32000, 0};
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.append(block, got);
        std::fclose(file);
    }
    const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    size_t pos = 0;
    while (pos + 1 < bytes.size() && !(at(pos) == 0xFF && (at(pos + 1) & 0xFE) == 0xFA)) ++pos;
    Mp3Rates rates;
    double frameBytes = 0, frames = 0;
    int rate = 0;
    // MPEG-1 Layer III: 1152 samples a frame of 144 x bit rate / sample rate bytes, plus padding.
    while (pos + 4 <= bytes.size() && at(pos) == 0xFF && (at(pos + 1) & 0xFE) == 0xFA) {
        const int kbps = kKbps[at(pos + 2) >> 4];
        rate = kRates[(at(pos + 2) >> 2) & 3];
        if (kbps == 0 || rate == 0) break;
        const size_t size = 144 * kbps * 1000 / rate + ((at(pos + 2) >> 1) & 1);
        if (rates.first == 0) rates.first = kbps * 1000;
        frameBytes += double(size);
        frames += 1;
        pos += size;
    }
    if (frames > 0) rates.average = frameBytes * 8 / (frames * 1152 / rate);
    return rates;
}

bool RunFfmpeg(const std::vector<std::string>& arguments, std::string* output, std::string* error) {
    QStringList list = {"-nostdin", "-loglevel", "error", "-y"};
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", list);
    const bool ran = ffmpeg.waitForFinished(120000) &&
                     ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
    if (output) *output = ffmpeg.readAllStandardOutput().toStdString();
    if (ran) return true;
    const std::string said = ffmpeg.readAllStandardError().toStdString();
    return Fail(error,
                "ffmpeg failed: " + (said.empty() ? ffmpeg.errorString().toStdString() : said));
}

}  // namespace media
