// Every korc job on every kind of input users bring: each cell of the matrix (an input by a
// job) runs korc as the player does, and ffmpeg reads back what it wrote: its lengths, its
// first key frame, which source frame each picture is, and where each tone and its markers
// are. A cell prints one line "MATRIX <input> <job> right" or "... <faults>", so the table
// can be assembled from the test log (scripts/matrix-table.sh); a cell with faults fails
// with the same words. A korc that hangs fails its cell only: it is killed at a bound.
// "picture +0.76 s" or "sound +0.76 s": the output shows or plays what its source has
// 0.76 s after the moment asked for. KALVOR_MATRIX_KEEP=<folder> keeps each cell's files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "KorcProcess.h"
#include "MatrixMedia.h"
#include "engine/jobs/JobSteps.h"
#include "support/TempEnvironment.h"

namespace {

using namespace matrix;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlower = 5;  // korc under the sanitizers
#else
constexpr int kSlower = 1;
#endif
constexpr int kToolMs = 180000;  // ffmpeg is never sanitized

const std::vector<std::string> kX264 = {
    "-c:v", "libx264", "-preset", "veryfast",    "-pix_fmt", "yuv420p",       "-bf",
    "2",    "-g",      "250",     "-keyint_min", "250",      "-sc_threshold", "0"};
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rows: key frames 10 s apart where the codec lets them be, B-frames where it has them.
const Source kSources[] = {
    {"mp4-h264-aac", "h264-aac.mp4", Join(kX264, {"-c:a", "aac", "-b:a", "128k"}), 400, "stereo",
     320, 240},
    {"avi-mpeg4-mp3",
     "mpeg4-mp3.avi",
     {"-c:v", "mpeg4", "-vtag", "XVID", "-bf", "2", "-g", "250", "-q:v", "4", "-c:a", "libmp3lame",
      "-b:a", "96k", "-ar", "44100"},
     600,
     "mono",
     320,
     240},
    {"avi-mjpeg-pcm",
     "mjpeg-pcm.avi",
     {"-c:v", "mjpeg", "-pix_fmt", "yuvj444p", "-q:v", "3", "-c:a", "pcm_s16le", "-ar", "32000"},
     800,
     "mono",
     175,
     97,
     25,
     1,
     0},
    {"mkv-h264-ac3", "h264-ac3.mkv", Join(kX264, {"-c:a", "ac3", "-b:a", "384k"}), 1000, "5.1", 320,
     240},
    {"webm-vp9-opus",
     "vp9-opus.webm",
     {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "400k", "-g", "250",
      "-keyint_min", "250", "-c:a", "libopus", "-b:a", "96k"},
     1200,
     "stereo",
     320,
     240},
    {"ogg-theora-vorbis",
     "theora-vorbis.ogg",
     {"-c:v", "libtheora", "-q:v", "6", "-g", "300", "-c:a", "libvorbis", "-ar", "44100"},
     1400,
     "stereo",
     320,
     240,
     30000,
     1001},
    {"ts-mpeg2-mp2",
     "mpeg2-mp2.ts",
     {"-c:v", "mpeg2video", "-bf", "2", "-g", "250", "-q:v", "4", "-c:a", "mp2", "-b:a", "192k",
      "-f", "mpegts"},
     1600,
     "stereo",
     320,
     240},
    {"ps-mpeg1-mp2",
     "mpeg1-mp2.mpg",
     {"-c:v", "mpeg1video", "-bf", "2", "-g", "250", "-q:v", "4", "-c:a", "mp2", "-b:a", "192k",
      "-ar", "44100", "-f", "mpeg"},
     1800,
     "stereo",
     320,
     240},
    {"mp3-vbr-noxing",
     "vbr.mp3",
     {"-c:a", "libmp3lame", "-q:a", "4", "-write_xing", "0", "-ar", "44100"},
     2000},
    {"mp3-48k-mono",
     "mono48.mp3",
     {"-c:a", "libmp3lame", "-b:a", "96k", "-ar", "48000"},
     2200,
     "mono"},
    {"flac", "tone.flac", {"-c:a", "flac", "-ar", "44100"}, 2400},
    {"ogg-vorbis", "vorbis.ogg", {"-c:a", "libvorbis", "-ar", "44100"}, 2600},
    {"opus", "tone.opus", {"-c:a", "libopus", "-b:a", "96k"}, 2800},
    {"wav-24bit", "s24.wav", {"-c:a", "pcm_s24le", "-ar", "48000"}, 3000},
    {"m4a-aac", "aac.m4a", {"-c:a", "aac", "-b:a", "128k", "-ar", "44100"}, 3200},
};
const Source& kMp4 = kSources[0];
const Source& kMjpeg = kSources[2];
const Source& kFlac = kSources[10];

bool IsAvi(const Source& s) { return std::string(s.file).ends_with(".avi"); }

// The other fragment of a two-fragment job, 3..6 s of another file: one that korc cuts right
// on its own (the MJPEG and PCM AVI, FLAC, the MP4 beside an AVI), so that a fault shows in
// the row it belongs to.
enum class With {
    Nothing,
    OtherVideo,  // from another container, with another channel count
    OtherMedia,  // a sound file after or under a video's fragment, a video's after a sound's
};

struct Column {
    const char* name;
    JobKind kind;
    std::vector<std::string> script;  // after the name and the folder
    const char* extension;
    int start, end;  // of the row's fragment
    With with = With::Nothing;
    bool needsPicture = false;
    bool fast = false;  // copies the video from the key frame at or before the start
    // Also through the timeline, as the column "<name>-tl", where the job would take the plain
    // span path (one fragment, or a few of sound); a merge of pictures or a mix takes a
    // timeline either way.
    bool timeline = false;
};
// Sound is always 16-bit PCM ("row 0" on the audio codec page) so that its timing is exact.
const Column kColumns[] = {
    {"still", JobKind::ExtractImage, {"forward"}, ".bmp", 0, 13, With::Nothing, true},
    {"audio3",
     JobKind::ExtractAudio,
     {"forward", "row 0", "forward"},
     ".wav",
     12,
     15,
     With::Nothing,
     false,
     false,
     true},
    {"audio30", JobKind::ExtractAudio, {"forward", "row 0", "forward"}, ".wav", 12, 42},
    {"video3",
     JobKind::ExtractVideo,
     {"forward", "row 0", "forward", "forward"},
     ".avi",
     12,
     15,
     With::Nothing,
     true,
     false,
     true},
    {"video30",
     JobKind::ExtractVideo,
     {"forward", "row 0", "forward", "forward"},
     ".avi",
     12,
     42,
     With::Nothing,
     true,
     false,
     true},
    {"fast",
     JobKind::ExtractVideo,
     {"click 212", "forward", "row 0", "forward"},
     ".avi",
     12,
     15,
     With::Nothing,
     true,
     true},
    // A sound file's fragment merges as a black picture with its sound.
    {"merge-video",
     JobKind::MergeVideo,
     {"forward", "row 0", "forward", "forward"},
     ".avi",
     12,
     15,
     With::OtherVideo},
    {"merge-audio",
     JobKind::MergeAudio,
     {"forward", "row 0", "forward"},
     ".wav",
     12,
     15,
     With::OtherMedia,
     false,
     false,
     true},
    {"mix",
     JobKind::MixVideoAudio,
     {"forward", "row 0", "forward", "forward"},
     ".avi",
     12,
     15,
     With::OtherMedia},
};

// Fast mode copies AVI video only; a still or an extracted video needs a picture.
bool Allowed(const Source& row, const Column& column) {
    return (!column.needsPicture || row.Video()) && (!column.fast || IsAvi(row));
}

const Source* Partner(const Source& row, const Column& column) {
    switch (column.with) {
        case With::Nothing:
            return nullptr;
        case With::OtherVideo:
            return IsAvi(row) ? &kMp4 : &kMjpeg;
        case With::OtherMedia:
            return row.Video() ? &kFlac : &kMjpeg;
    }
    return nullptr;
}

// A stretch of the output and where it comes from.
struct Piece {
    const Source* source;
    double outFrom, outTo, sourceFrom;
    bool picture;
};

// The key frame at or before the start, which a fast copy starts from.
double KeyBefore(const Source& row, const Column& column) {
    return row.keySeconds ? column.start / row.keySeconds * row.keySeconds : column.start;
}

// from: where the output starts in the row's source.
std::vector<Piece> Pieces(const Source& row, const Column& column, double from) {
    const bool pictures = std::string(column.extension) == ".avi";
    std::vector<Piece> pieces = {{&row, 0.0, column.end - from, from, pictures && row.Video()}};
    if (const Source* partner = Partner(row, column)) {
        const double at = column.kind == JobKind::MixVideoAudio ? 0.0 : pieces[0].outTo;
        pieces.push_back({partner, at, at + 3.0, 3.0, pictures && partner->Video()});
    }
    return pieces;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, std::abs(value - std::round(value)) < 0.005 ? "%.0f" : "%.2f",
                  value);
    return text;
}
std::string Stretch(double from, double to) { return Number(from) + "-" + Number(to) + " s"; }
std::string Signed(double seconds) { return (seconds >= 0 ? "+" : "") + Number(seconds) + " s"; }

// The source's own frame shown at a time of it, as ffmpeg counts them.
long FrameAt(const Source& source, double seconds) {
    return long(std::floor(seconds * source.Fps() + 1e-3));
}

// What one run of korc wrote, read back, and the faults found in it.
struct Outcome {
    std::vector<std::string> faults;
    std::optional<Reading> reading;
    std::vector<double> lags;  // of each piece's markers, seconds
    std::string said;          // korc's messages
};

// Each checker adds its faults to the outcome.

void CheckLengths(const std::vector<Piece>& pieces, const Reading& r, Outcome& o) {
    double asked = 0;
    bool picture = false;
    for (const Piece& p : pieces) asked = std::max(asked, p.outTo), picture |= p.picture;
    const double frame = r.FrameSeconds() > 0 ? r.FrameSeconds() : 0.04;
    if (picture && std::abs(r.PictureSeconds() - asked) > frame + 0.001)
        o.faults.push_back("picture " + Number(r.PictureSeconds()) + " s of " + Number(asked));
    const double sound = double(r.samples.size()) / kSoundRate;
    if (!r.sound)
        o.faults.push_back("no sound");
    else if (std::abs(sound - asked) > 0.05)
        o.faults.push_back("sound " + Number(sound) + " s of " + Number(asked));
}

void CheckPictures(const std::vector<Piece>& pieces, const Reading& r, Outcome& o) {
    if (std::none_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.picture; }))
        return;
    if (r.times.empty()) return o.faults.push_back("no picture");
    if (!r.firstKey) o.faults.push_back("no key frame first");
    // The muxer interleaves its streams a second at a time.
    if (r.apart > 2.0) o.faults.push_back("streams written " + Number(r.apart) + " s apart");
    if (r.times[0] > r.FrameSeconds() + 0.001)
        o.faults.push_back("picture starts at " + Number(r.times[0]) + " s");
    // Runs of pictures that are not their source's at their time, give or take a frame.
    struct Run {
        double from, to;
        long offset;  // frames; kUnread when the picture shows no index
    };
    constexpr long kUnread = 1L << 30;
    std::vector<Run> wrong;
    for (size_t i = 0; i < r.times.size(); ++i) {
        const double at = r.times[i];
        const auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) {
            return p.picture && at + 1e-6 >= p.outFrom && at + 1e-6 < p.outTo;
        });
        if (piece == pieces.end()) continue;
        const long expected = FrameAt(*piece->source, piece->sourceFrom + at - piece->outFrom);
        const long offset = r.frames[i] < 0 ? kUnread : r.frames[i] - expected;
        if (std::abs(offset) <= 1) continue;
        if (!wrong.empty() && std::abs(wrong.back().offset - offset) <= 1 &&
            wrong.back().to + 2 * r.FrameSeconds() > at)
            wrong.back().to = at;
        else
            wrong.push_back({at, at, offset});
    }
    for (size_t i = 0; i < wrong.size() && i < 2; ++i) {
        const Run& w = wrong[i];
        const double fps = r.FrameSeconds() > 0 ? 1 / r.FrameSeconds() : 25;
        o.faults.push_back(w.offset == kUnread ? "picture unreadable at " + Stretch(w.from, w.to)
                                               : "picture " + Signed(double(w.offset) / fps) +
                                                     " at " + Stretch(w.from, w.to));
    }
    if (wrong.size() > 2)
        o.faults.push_back(std::to_string(wrong.size() - 2) + " more wrong picture runs");
}

// Where the source's own markers are as ffmpeg decodes it: an encoder's delay that the file
// does not tell of is in the source as every player hears it.
double SourceLag(const Reading& source, const Source& s, double from, double length) {
    return MeasureTone(ToneLevel(source.samples, s.tone), from, from + length, from).lag;
}

void CheckSound(const std::vector<Piece>& pieces, const Reading& r,
                const std::map<const Source*, Reading>& sources, Outcome& o) {
    if (r.samples.empty()) return;
    std::map<double, std::vector<float>> levels;
    std::map<double, double> loud;  // of each tone where it belongs
    for (const Piece& p : pieces) {
        std::vector<float>& level = levels[p.source->tone];
        if (level.empty()) level = ToneLevel(r.samples, p.source->tone);
        const ToneFacts facts = MeasureTone(level, p.outFrom, p.outTo, p.sourceFrom);
        loud[p.source->tone] = std::max(loud[p.source->tone], facts.level);
        const std::string where = " at " + Stretch(p.outFrom, p.outTo);
        const double end = double(r.samples.size()) / kSoundRate;
        for (const auto& [from, to] : facts.silent)
            o.faults.push_back(to + 0.002 >= end && end + 0.005 < p.outTo
                                   ? "sound ends at " + Number(from) + " s"
                                   : "silent " + Stretch(from, to));
        o.lags.push_back(NAN);
        if (facts.level < 0.02) continue;  // said by the silent stretch
        if (facts.matched < std::max(2, facts.expected * 7 / 10)) {
            o.faults.push_back("sound markers lost" + where);
            continue;
        }
        // Markers late by the lag hold what the source has that much earlier.
        const double off =
            SourceLag(sources.at(p.source), *p.source, p.sourceFrom, p.outTo - p.outFrom) -
            facts.lag;
        o.lags.back() = off;
        if (std::abs(off) > 0.010) o.faults.push_back("sound " + Signed(off) + where);
    }
    // A tone where none of its pieces is: a fragment in the wrong place or mixed in.
    for (const auto& [tone, level] : levels) {
        std::vector<std::pair<double, double>> free = {
            {0.0, double(r.samples.size()) / kSoundRate}};
        for (const Piece& p : pieces) {
            if (p.source->tone != tone) continue;
            std::vector<std::pair<double, double>> left;
            for (const auto& [a, b] : free) {
                if (p.outFrom > a) left.emplace_back(a, std::min(b, p.outFrom));
                if (p.outTo < b) left.emplace_back(std::max(a, p.outTo), b);
            }
            free = left;
        }
        for (const auto& [a, b] : free) {
            if (b - a < 0.1) continue;
            const ToneFacts there = MeasureTone(level, a + 0.03, b - 0.03, 0);
            if (there.level > std::max(0.02, loud[tone] / 4)) {
                const auto source = std::find_if(std::begin(kSources), std::end(kSources),
                                                 [&](const Source& s) { return s.tone == tone; });
                o.faults.push_back(std::string(source->name) + " sound at " + Stretch(a, b));
            }
        }
    }
}

// The timeline's output against the plain span's: the same pictures, sound and lengths.
void CheckAlike(const Outcome& plain, Outcome& timeline) {
    if (!plain.reading || !timeline.reading) return;
    const Reading &p = *plain.reading, &t = *timeline.reading;
    const double frame = p.FrameSeconds() > 0 ? p.FrameSeconds() : 0.04;
    if (std::abs(p.PictureSeconds() - t.PictureSeconds()) > frame / 2)
        timeline.faults.push_back("unlike plain: picture " + Number(t.PictureSeconds()) +
                                  " s, plain " + Number(p.PictureSeconds()));
    if (std::abs(double(p.samples.size()) - double(t.samples.size())) > 0.02 * kSoundRate)
        timeline.faults.push_back("unlike plain: sound " +
                                  Number(double(t.samples.size()) / kSoundRate) + " s, plain " +
                                  Number(double(p.samples.size()) / kSoundRate));
    for (size_t i = 0; i < std::min(p.frames.size(), t.frames.size()); ++i)
        if (std::abs(p.frames[i] - t.frames[i]) > 1) {
            timeline.faults.push_back("unlike plain: picture at " + Number(t.times[i]) + " s");
            break;
        }
    for (size_t i = 0; i < std::min(plain.lags.size(), timeline.lags.size()); ++i)
        if (std::abs(plain.lags[i] - timeline.lags[i]) > 0.005)
            timeline.faults.push_back("unlike plain: sound " +
                                      Signed(timeline.lags[i] - plain.lags[i]));
}

struct Cell {
    size_t row, column;
};

std::string CellName(const Cell& cell) {
    std::string name = std::string(kSources[cell.row].name) + "_" + kColumns[cell.column].name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

void PrintTo(const Cell& cell, std::ostream* out) { *out << CellName(cell); }

class MediaMatrixTest : public TempFolderTest, public ::testing::WithParamInterface<Cell> {
protected:
    std::string PathOf(const Source& s) { return env_.Path(s.file); }

    // The inputs of the cell, each one read back by ffmpeg as written: every picture its own
    // index, every marker in place. What the cell takes for right is what ffmpeg reads.
    bool MakeInputs(const Source& row, const Source* partner) {
        for (const Source* s : {&row, partner}) {
            if (!s) continue;
            const std::string error = MakeSource(*s, PathOf(*s), kToolMs);
            if (!error.empty()) {
                ADD_FAILURE() << s->name << ": " << error;
                return false;
            }
            const Reading& r = sources_[s] = Read(PathOf(*s), kToolMs);
            Outcome o;
            if (!r.error.empty()) o.faults.push_back(r.error);
            const std::vector<Piece> whole = {{s, 0.0, kSourceSeconds, 0.0, s->Video()}};
            CheckLengths(whole, r, o);
            CheckPictures(whole, r, o);
            for (size_t i = 0; i < r.frames.size(); ++i)
                if (r.frames[i] != int(i)) {
                    o.faults.push_back("picture " + std::to_string(i) + " shows " +
                                       std::to_string(r.frames[i]));
                    break;
                }
            // An MP3 encoder's delay that the file does not tell of stays in, tens of
            // milliseconds of silence first; the cells measure against the markers as read.
            const ToneFacts tone =
                MeasureTone(ToneLevel(r.samples, s->tone), 0.1, kSourceSeconds, 0.1);
            if (tone.matched < tone.expected - 2 || std::abs(tone.lag) > 0.06 ||
                !tone.silent.empty())
                o.faults.push_back("markers " + std::to_string(tone.matched) + " of " +
                                   std::to_string(tone.expected) + " at " + Signed(tone.lag));
            if (!o.faults.empty()) {
                ADD_FAILURE() << s->name << " reads back wrong: " << o.faults[0];
                return false;
            }
        }
        return true;
    }

    Outcome Run(const Source& row, const Column& column, bool timeline) {
        Outcome o;
        const std::string name = std::string(column.name) + (timeline ? "-tl" : "");
        std::vector<JobFragment> fragments = {{PathOf(row), column.start, column.end}};
        if (const Source* partner = Partner(row, column))
            fragments.push_back({PathOf(*partner), 3, 6});
        std::vector<std::string> script = {"name " + name, "folder " + env_.Root()};
        script.insert(script.end(), column.script.begin(), column.script.end());
        std::optional<ScopedVariable> forced;
        if (timeline) forced.emplace(kTimelineVariable, "1");
        // Ten times what a job of this length takes on a busy machine.
        const int bound = (45 + (column.end - column.start) * 3 / 2) * 1000 * kSlower;
        const KorcRun run =
            RunKorc(env_.Root(), name, JobBytes(column.kind, fragments), script, bound);
        o.said = KorcMessages(run.errors);
        if (!run.finished) {
            o.faults.push_back("hang");
            return o;
        }
        if (run.exitCode != 0) o.faults.push_back("exit " + std::to_string(run.exitCode));
        const std::string output = env_.Path(name + column.extension);
        if (!TempEnvironment::Exists(output)) {
            o.faults.push_back("no output");
            return o;
        }
        o.reading = Read(output, kToolMs);
        const Reading& r = *o.reading;
        if (!r.error.empty()) {
            o.faults.push_back(r.error);
            return o;
        }
        if (column.kind == JobKind::ExtractImage) {
            const long expected = FrameAt(row, column.end);
            if (r.frames.empty() || r.frames[0] < 0)
                o.faults.push_back("picture unreadable");
            else if (std::abs(r.frames[0] - expected) > 1)
                o.faults.push_back("picture " + Signed(double(r.frames[0] - expected) / row.Fps()));
            return o;
        }
        double from = column.start;
        if (column.fast) {
            // The copy starts at the key frame's picture; in a group whose B-frames come from
            // the group before, that is shown after them, two frames past the key time.
            from = KeyBefore(row, column);
            const long key = FrameAt(row, from);
            const auto first = std::find_if(r.frames.begin(), r.frames.end(),
                                            [](int frame) { return frame >= 0; });
            if (first != r.frames.end() && *first >= key - 1 && *first <= key + 3)
                from = double(*first) / row.Fps();
            else if (first != r.frames.end())
                o.faults.push_back("copy starts at " + Number(*first / row.Fps()) + " s");
        }
        const std::vector<Piece> pieces = Pieces(row, column, from);
        CheckLengths(pieces, r, o);
        CheckPictures(pieces, r, o);
        CheckSound(pieces, r, sources_, o);
        return o;
    }

    void Report(const Source& row, const std::string& column, const Outcome& o) {
        std::string text;
        for (const std::string& fault : o.faults) text += (text.empty() ? "" : "; ") + fault;
        const std::string line = "MATRIX " + std::string(row.name) + " " + column + " " +
                                 (text.empty() ? "right" : text);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (!text.empty())
            ADD_FAILURE() << row.name << " " << column << ": " << text << "\n" << o.said;
    }

    // Copies the cell's files into the folder KALVOR_MATRIX_KEEP names, to look at by hand.
    void Keep(const std::string& cell) {
        const char* keep = std::getenv("KALVOR_MATRIX_KEEP");
        if (!keep) return;
        const std::string folder = std::string(keep) + "/" + cell;
        std::filesystem::create_directories(folder);
        for (const std::string& name : TempEnvironment::Names(env_.Root()))
            if (std::filesystem::is_regular_file(env_.Path(name)))
                std::filesystem::copy_file(env_.Path(name), folder + "/" + name,
                                           std::filesystem::copy_options::overwrite_existing);
    }

    std::map<const Source*, Reading> sources_;
};

TEST_P(MediaMatrixTest, Cell) {
    const Source& row = kSources[GetParam().row];
    const Column& column = kColumns[GetParam().column];
    if (!MakeInputs(row, Partner(row, column))) {
        std::printf("MATRIX %s %s no input\n", row.name, column.name);
        return;
    }
    const Outcome plain = Run(row, column, false);
    Report(row, column.name, plain);
    if (column.timeline) {
        Outcome timeline = Run(row, column, true);
        CheckAlike(plain, timeline);
        Report(row, std::string(column.name) + "-tl", timeline);
    }
    Keep(CellName(GetParam()));
}

std::vector<Cell> AllowedCells() {
    std::vector<Cell> cells;
    for (size_t r = 0; r < std::size(kSources); ++r)
        for (size_t c = 0; c < std::size(kColumns); ++c)
            if (Allowed(kSources[r], kColumns[c])) cells.push_back({r, c});
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Matrix, MediaMatrixTest, ::testing::ValuesIn(AllowedCells()),
                         [](const ::testing::TestParamInfo<Cell>& info) {
                             return CellName(info.param);
                         });

// Half a minute of 720p with its sound, from a minute of H.264 and AAC: the queues between
// the demuxer, the decoders and the muxer hold only seconds of such pictures, so a muxer that
// held one stream back for the other would stall the job long before its end. It ends, with
// both streams whole and written side by side.
TEST(MediaMatrixLarge, HalfAMinuteOf720pWithItsSoundIsWrittenWhole) {
    TempEnvironment env;
    const std::string input = env.Path("film.mp4");
    const ToolRun made = RunTool("ffmpeg",
                                 Join({"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                       "testsrc2=size=1280x720:rate=25:duration=60", "-f", "lavfi",
                                       "-i", "sine=frequency=440:sample_rate=48000:duration=60"},
                                      Join(kX264, {"-c:a", "aac", input})),
                                 kToolMs);
    ASSERT_TRUE(made.finished && made.exitCode == 0) << made.err;
    const KorcRun run = RunKorc(
        env.Root(), "part", JobBytes(JobKind::ExtractVideo, {{input, 12, 42}}),
        {"name part", "folder " + env.Root(), "forward", "forward", "forward"}, 180000 * kSlower);
    ASSERT_TRUE(run.finished) << "korc did not end";
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Reading r = Read(env.Path("part.avi"), kToolMs);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_NEAR(r.PictureSeconds(), 30.0, 0.2);
    EXPECT_NEAR(double(r.samples.size()) / kSoundRate, 30.0, 0.2);
    EXPECT_LE(r.apart, 2.0) << "the streams are written apart";
}

// The table's rows and columns in order, and the cells the design does not allow.
TEST(MediaMatrixLayout, ListsTheTable) {
    std::string rows = "MATRIX-ROWS", columns = "MATRIX-COLUMNS";
    for (const Source& s : kSources) rows += std::string(" ") + s.name;
    for (const Column& c : kColumns) {
        columns += std::string(" ") + c.name;
        if (c.timeline) columns += std::string(" ") + c.name + "-tl";
    }
    std::printf("%s\n%s\n", rows.c_str(), columns.c_str());
    for (const Source& s : kSources)
        for (const Column& c : kColumns)
            if (!Allowed(s, c)) {
                std::printf("MATRIX %s %s not allowed\n", s.name, c.name);
                if (c.timeline) std::printf("MATRIX %s %s-tl not allowed\n", s.name, c.name);
            }
    GTEST_SKIP() << "nothing to check: the layout of the table";
}

}  // namespace
