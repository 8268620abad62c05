// korc's jobs beside ffmpeg doing the same job with the same codecs and settings, both as whole
// processes started as a user starts them (korc on a job file, its pages answered by a
// script on Qt's offscreen platform), in alternating rounds after a warm-up; medians, and the
// outputs checked alike with ffprobe. Every job kind runs on an AVI of MPEG-4 and MP3 and on
// an MP4 of H.264 and AAC. Then korc's start to its first page. Run by hand:
//   build/bench/job_bench [seconds of input, default 60] [rounds, default 7]
// Without ffmpeg and ffprobe on PATH it says so and skips. The figures go into reviews, not
// into tests.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ProcessRace.h"
#include "common/JobFile.h"

namespace {

// korc's MPEG-4 settings at the video page's defaults: quality 100 is the constant quantizer
// 1, a key frame every 60 frames.
const std::vector<std::string> kVideoSettings = {"-c:v", "mpeg4", "-q:v", "1", "-g", "60"};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An input file and the name its rows are printed under.
struct Input {
    const char* name;
    std::string path;
};

// Every job kind on the input, korc beside ffmpeg; tag keeps each input's files apart.
std::vector<Race> RacesOn(const Input& in, const std::string& tag, const std::string& folder,
                          const std::string& ffmpeg, const std::string& voice, int seconds) {
    const int from = seconds / 6, to = seconds - seconds / 6, span = to - from, half = seconds / 3;
    const std::string s = std::to_string(from), t = std::to_string(span), h = std::to_string(half);
    const std::string& input = in.path;
    auto out = [&](const std::string& name) { return folder + "/" + tag + name; };
    auto korc = [&](const std::string& name, JobKind kind,
                    const std::vector<JobFragmentRecord>& fragments, std::vector<std::string> steps,
                    const std::string& extension) {
        steps.insert(steps.begin(), "name " + tag + name);
        return KorcRun(folder, tag + name, BenchJob(kind, fragments), steps, out(name + extension));
    };
    auto job = [&](const char* what) { return std::string(what) + ", " + in.name; };
    const std::vector<std::string> mp3 = {"-c:a", "libmp3lame", "-b:a", "128k",
                                          "-ar",  "48000",      "-ac",  "2"};
    return {
        {job("still BMP"),
         korc("st", JobKind::ExtractImage, {Record(input, 0, to)}, {"forward"}, ".bmp"),
         FfmpegRun(ffmpeg,
                   {"-ss", std::to_string(to), "-i", input, "-frames:v", "1", "-pix_fmt", "bgr24",
                    out("fst.bmp")},
                   out("fst.bmp"))},
        {job("still JPEG"),
         korc("sj", JobKind::ExtractImage, {Record(input, 0, to)}, {"click 211", "forward"},
              ".jpg"),
         FfmpegRun(ffmpeg,
                   {"-ss", std::to_string(to), "-i", input, "-frames:v", "1", "-pix_fmt",
                    "yuvj420p", "-q:v", "2", out("fsj.jpg")},
                   out("fsj.jpg"))},
        {job("audio WAV"),
         korc("xa", JobKind::ExtractAudio, {Record(input, from, to)},
              {"forward", "row 0", "forward"}, ".wav"),
         FfmpegRun(ffmpeg,
                   {"-ss", s, "-t", t, "-i", input, "-vn", "-c:a", "pcm_s16le", out("fa.wav")},
                   out("fa.wav"))},
        {job("audio MP3"),
         korc("xm", JobKind::ExtractAudio, {Record(input, from, to)},
              {"click 211", "forward", "forward"}, ".mp3"),
         FfmpegRun(ffmpeg,
                   Joined(Joined({"-ss", s, "-t", t, "-i", input, "-vn"}, mp3),
                          {"-f", "wav", out("fm.mp3")}),
                   out("fm.mp3"))},
        {job("merge audio x3"),
         korc("ma", JobKind::MergeAudio,
              {Record(input, 0, half), Record(input, half, 2 * half), Record(input, 0, half)},
              {"forward", "row 0", "forward"}, ".wav"),
         FfmpegRun(ffmpeg,
                   {"-t", h, "-i", input, "-ss", h, "-t", h, "-i", input, "-t", h, "-i", input,
                    "-filter_complex", "[0:a][1:a][2:a]concat=n=3:v=0:a=1", "-c:a", "pcm_s16le",
                    out("fma.wav")},
                   out("fma.wav"))},
        {job("video MPEG-4+MP3"),
         korc("xv", JobKind::ExtractVideo, {Record(input, from, to)},
              {"forward", "forward", "forward"}, ".avi"),
         FfmpegRun(ffmpeg,
                   Joined(Joined(Joined({"-ss", s, "-t", t, "-i", input}, kVideoSettings), mp3),
                          {out("fv.avi")}),
                   out("fv.avi"))},
        {job("merge video x2"),
         korc("mv", JobKind::MergeVideo, {Record(input, 0, half), Record(input, half, 2 * half)},
              {"forward", "forward", "forward"}, ".avi"),
         FfmpegRun(ffmpeg,
                   Joined(Joined(Joined({"-t", h, "-i", input, "-ss", h, "-t", h, "-i", input,
                                         "-filter_complex",
                                         "[0:v][0:a][1:v][1:a]concat=n=2:v=1:a=1[v][a]", "-map",
                                         "[v]", "-map", "[a]"},
                                        kVideoSettings),
                                 mp3),
                          {out("fmv.avi")}),
                   out("fmv.avi"))},
        {job("mix MPEG-4+MP3"),
         korc("mx", JobKind::MixVideoAudio, {Record(input, from, to), Record(voice, from, to)},
              {"forward", "forward", "forward"}, ".avi"),
         FfmpegRun(ffmpeg,
                   Joined(Joined(Joined({"-ss", s, "-t", t, "-i", input, "-ss", s, "-t", t, "-i",
                                         voice, "-filter_complex",
                                         "[0:a][1:a]amix=inputs=2:duration=longest:normalize=0[a]",
                                         "-map", "0:v", "-map", "[a]"},
                                        kVideoSettings),
                                 mp3),
                          {out("fmx.avi")}),
                   out("fmx.avi"))},
    };
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(20, std::atoi(argv[1])) : 60;
    const int rounds = RoundsArgument(argc, argv, 2);
    const std::optional<BenchTools> tools = FindTools("job_bench");
    if (!tools) return 0;
    const std::string &ffmpeg = tools->ffmpeg, &ffprobe = tools->ffprobe;
    StartBench();
    const std::string folder = MakeBenchFolder("/tmp/korc-job-bench-XXXXXX");
    if (folder.empty()) return 1;
    // As users have them: a key frame every 5 s; MPEG-4 with 48 kHz MP3 sound in AVI, H.264
    // with AAC in MP4; a mono MP3 of its own rate without a Xing header to mix in.
    const std::string avi = folder + "/in.avi", mp4 = folder + "/in.mp4",
                      voice = folder + "/voice.mp3";
    const std::string frames = std::to_string(seconds * 25);
    const std::string picture = " ! video/x-raw,width=640,height=480,framerate=25/1 ! ";
    const std::string sound =
        "wave=pink-noise num-buffers=" + std::to_string(seconds * 48000 / 1024 + 1) +
        " samplesperbuffer=1024 ! audio/x-raw,rate=48000,channels=2 ! ";
    if (!RunLaunch("videotestsrc pattern=ball num-buffers=" + frames + picture +
                   "avenc_mpeg4 bitrate=2000000 gop-size=125 ! mpeg4videoparse ! queue ! m. "
                   "audiotestsrc " +
                   sound +
                   "lamemp3enc target=quality quality=4 ! mpegaudioparse "
                   "! queue ! m. avimux name=m ! filesink location=" +
                   avi) ||
        !RunLaunch("videotestsrc pattern=ball num-buffers=" + frames + picture +
                   "x264enc bitrate=2000 key-int-max=125 speed-preset=veryfast ! h264parse ! queue "
                   "! m. audiotestsrc " +
                   sound +
                   "avenc_aac bitrate=128000 ! aacparse ! queue ! m. "
                   "mp4mux name=m ! filesink location=" +
                   mp4) ||
        !RunLaunch(
            "audiotestsrc freq=330 num-buffers=" + std::to_string(seconds * 48000 / 1152 + 1) +
            " samplesperbuffer=1152 ! audio/x-raw,rate=48000,channels=1 ! lamemp3enc "
            "target=quality quality=6 ! filesink location=" +
            voice))
        return 1;
    const int from = seconds / 6, to = seconds - seconds / 6, span = to - from, half = seconds / 3;
    std::vector<Race> races;
    for (const auto& [input, tag] :
         {std::pair{Input{"AVI", avi}, "a"}, std::pair{Input{"MP4", mp4}, "m"}}) {
        const std::vector<Race> more = RacesOn(input, tag, folder, ffmpeg, voice, seconds);
        races.insert(races.end(), more.begin(), more.end());
    }
    std::printf(
        "%d s of 640x480 at 25 fps (a key frame every 5 s): MPEG-4 with 48 kHz stereo MP3 "
        "in AVI,\nH.264 with 48 kHz stereo AAC in MP4; fragments of %d s\n",
        seconds, span);
    const bool same = RunRaces(races, rounds, ffprobe, folder);

    // From korc's start until its first page is up: the page is cancelled at once, so this is
    // the whole run up to it and korc's way out after it. On the MP4 input, the dearer to read.
    const std::string& input = mp4;
    std::printf("\nkorc's start to its first page (the page cancelled at once), median of %d\n",
                rounds);
    const struct {
        const char* name;
        JobFile job;
    } firsts[] = {
        {"extract audio", BenchJob(JobKind::ExtractAudio, {Record(input, from, to)})},
        {"extract video", BenchJob(JobKind::ExtractVideo, {Record(input, from, to)})},
        {"merge video x2", BenchJob(JobKind::MergeVideo, {Record(input, 0, half), Record(input, half, seconds)})},
        {"still", BenchJob(JobKind::ExtractImage, {Record(input, 0, to)})},
    };
    for (const auto& first : firsts) {
        const ProgramRun run = KorcRun(folder, "first", first.job, {"cancel"}, {});
        TimeRun(run);
        std::vector<double> walls;
        for (int round = 0; round < rounds; ++round) walls.push_back(TimeRun(run).wall);
        const double wall = Median(walls);
        std::printf("  %-16s %6.0f ms  goal <= 150 ms%s\n", first.name, wall * 1000,
                    wall <= 0.150 ? "" : "  MISSED");
    }
    return EndBench(folder, same);
}
