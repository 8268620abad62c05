#pragma once

// Media for the matrix of korc's jobs, and what ffmpeg, a decoder independent of korc's,
// reads back from what korc wrote. Every picture carries the index of its source frame in
// large black and white blocks across its top sixth; every sound is a tone of its own
// frequency with a 20 ms silent marker at every n + 0.5 s of its source and a second one
// at n + 0.6 + 0.05 * (n mod 8) s, so that a stretch of sound tells which seconds it holds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace matrix {

inline constexpr double kSourceSeconds = 45.0;
inline constexpr int kSoundRate = 16000;  // of the sound read back, mono

struct ToolRun {
    bool finished = false;  // false: killed at the bound
    int exitCode = -1;
    std::string out, err;
};
// Runs program for at most timeoutMs; feed, when given, writes its standard input a piece at
// a time until it returns false.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                const std::function<bool(std::string& piece)>& feed = {});

struct Source {
    const char* name;  // the row's name
    const char* file;
    std::vector<std::string> options;  // ffmpeg's output options: codecs and container
    double tone;                       // Hz
    const char* layout = "stereo";
    int width = 0, height = 0;  // 0: sound only
    int rateNum = 25, rateDen = 1;
    int keySeconds = 10;  // apart; 0: every frame is one
    bool Video() const { return width > 0; }
    double Fps() const { return double(rateNum) / rateDen; }
};

// Writes the source's 45 s to path; ffmpeg's complaint when it could not.
std::string MakeSource(const Source& source, const std::string& path, int timeoutMs);

// The marker times of a source between from and to seconds.
std::vector<double> MarkerTimes(double from, double to);

// What ffmpeg reads from a file.
struct Reading {
    std::string error;          // empty when the file could be read
    std::vector<double> times;  // of the pictures shown
    std::vector<int> frames;    // each picture's source index; -1 when it shows none
    bool firstKey = false;      // the first video packet is a key frame
    // How far, in seconds, one stream's packets lie ahead of another's in the file's order:
    // a muxer that writes one stream before the other leaves a file that plays only from a
    // disk that can seek fast, and a graph that cannot hold the rest waiting stalls.
    double apart = 0.0;
    bool sound = false;           // the file has a sound stream
    std::vector<float> samples;   // mono at kSoundRate, from 0 s
    double FrameSeconds() const;  // of a picture, from the times
    double PictureSeconds() const;
};
Reading Read(const std::string& path, int timeoutMs);

// The level of a frequency in windows of 10 ms, one a millisecond: value k centred at k ms.
std::vector<float> ToneLevel(const std::vector<float>& samples, double frequency);

// A stretch of output that holds a tone from sourceFrom on.
struct ToneFacts {
    double level = 0;                               // a loud level of the stretch
    double onset = 0;                               // where the tone first reaches half of it
    double offset = 0;                              // and last
    std::vector<std::pair<double, double>> silent;  // stretches without it longer than a marker
    double lag = 0;                                 // of the markers from their places, seconds
    int matched = 0;                                // markers found at that lag
    int expected = 0;                               // markers in the stretch
};
ToneFacts MeasureTone(const std::vector<float>& level, double from, double to, double sourceFrom);

}  // namespace matrix
