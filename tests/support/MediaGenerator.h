#pragma once

// Test media, made with GStreamer (or ffmpeg, for what others make) at test time (no media
// is committed).

#include <functional>
#include <string>
#include <vector>

namespace media {

enum class VideoCodec { Jpeg, Mpeg4 };
enum class AudioCodec { None, Pcm, Mp3 };
// MP3 at a constant bitrate, at a variable one, or variable with the Xing header that
// tells its length and seek table.
enum class Mp3Mode { Cbr, Vbr, VbrXing };

struct AviSpec {
    double seconds = 2.0;
    int width = 320;
    int height = 240;
    int framesPerSecond = 25;
    VideoCodec video = VideoCodec::Jpeg;
    AudioCodec audio = AudioCodec::Pcm;
    int audioRate = 44100;
    int audioChannels = 2;
    // When the sound ends before the pictures do; 0: as long as they.
    double audioSeconds = 0.0;
    double audioFrequency = 440.0;
    // videotestsrc's pattern, moving across by 4 pixels a frame.
    std::string pattern = "smpte";
    // MPEG-4 only: frames from one key frame to the next (0: the encoder's own default) and
    // B-frames between the others, as cameras and downloads have them.
    int keyFrameInterval = 0;
    int bFrames = 0;
    Mp3Mode mp3 = Mp3Mode::Vbr;
};

struct AudioSpec {
    double seconds = 2.0;
    int rate = 44100;
    int channels = 2;
    double frequency = 440.0;
    Mp3Mode mp3 = Mp3Mode::Cbr;  // MakeMp3 only
};

enum class PictureFormat { Bmp, Png };

// Each returns false (with the reason in error, when given) when the file was not made.
bool MakeAvi(const std::string& path, const AviSpec& spec, std::string* error = nullptr);
bool MakeWav(const std::string& path, const AudioSpec& spec, std::string* error = nullptr);
bool MakeMp3(const std::string& path, const AudioSpec& spec, std::string* error = nullptr);
// The bit rate an MPEG-1 Layer III file's frames average, read from their headers one by
// one from the first sync word on (a plain reference for what a probe tells), and the first
// frame's own rate; {0, 0} when the file holds no such frame.
struct Mp3Rates {
    double average = 0;
    int first = 0;
};
Mp3Rates ReadMp3Rates(const std::string& path);

// 2:1 VBR sound without a header that counts its frames, whose first half is silent and the
// second loud: a length estimated from its first frames is about twice too long.
bool MakeQuietThenLoudMp3(const std::string& path, double seconds, std::string* error = nullptr);

// An MPEG-4 AVI of grey pictures that each carry their index (three octal digits, one grey
// level per third of the width), a key frame every keySeconds and no B-frames.
bool MakeIndexedVideo(const std::string& path, double seconds, int framesPerSecond, int keySeconds,
                      std::string* error = nullptr);
// The index an indexed picture carries; grey(x, y) reads the picture's grey level (0..255)
// at a point. -1 when a third is not one of the levels.
int IndexedPictureNumber(int width, int height, const std::function<int(int x, int y)>& grey);

// A test pattern picture (videotestsrc's SMPTE bars).
bool MakePicture(const std::string& path, int width, int height, PictureFormat format,
                 std::string* error = nullptr);

// An SRT file of numbered cues, each "CUE" from 0 to 2 seconds, until it holds more than
// minBytes: a file past a reader's bound whose every line is well formed.
bool MakeSrtLargerThan(const std::string& path, size_t minBytes, std::string* error = nullptr);

// Runs ffmpeg on the arguments, quietly and overwriting; its standard output goes to output
// when given. False (with what ffmpeg said) when it fails.
bool RunFfmpeg(const std::vector<std::string>& arguments, std::string* output = nullptr,
               std::string* error = nullptr);

// Runs a gst-launch style description to its end; false on error or after timeoutSeconds.
bool RunPipeline(const std::string& description, std::string* error = nullptr,
                 int timeoutSeconds = 60);

}  // namespace media
