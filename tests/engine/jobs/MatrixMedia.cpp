#include "MatrixMedia.h"

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>

namespace matrix {

namespace {

// Pictures are read back at this size in grey: every output size maps onto it.
constexpr int kReadWidth = 160, kReadHeight = 120;
constexpr int kBits = 16;  // 12 of the index, then 4 of a check

int Check(int index) { return ((index ^ (index >> 4) ^ (index >> 8)) & 0xF) ^ 0x5; }

void DrawFrame(std::string& rgb, int width, int height, int index) {
    const int code = (index << 4) | Check(index);
    rgb.resize(size_t(width) * height * 3);
    char* p = rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 3) {
            if (y * 6 < height) {
                const int bit = (code >> (kBits - 1 - x * kBits / width)) & 1;
                p[0] = p[1] = p[2] = char(bit ? 255 : 0);
            } else {  // texture that moves, so that the encoders predict across frames
                p[0] = char((x * 4 + index * 6) & 255);
                p[1] = char((y * 4 + index * 3) & 255);
                p[2] = char(((x ^ y) + index * 2) & 255);
            }
        }
}

// The bits are read inside the lit part of the picture: a picture scaled into a frame of
// another shape keeps its proportions between black bars.
int ReadIndex(const uint8_t* grey) {
    int left = kReadWidth, right = -1, top = kReadHeight, bottom = -1;
    for (int y = 0; y < kReadHeight; ++y)
        for (int x = 0; x < kReadWidth; ++x)
            if (grey[y * kReadWidth + x] > 40) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    const double width = right + 1 - left, height = bottom + 1 - top;
    if (width < kReadWidth / 4 || height < kReadHeight / 4) return -1;
    int code = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        int sum = 0, count = 0;
        for (int y = top + int(height / 24); y < top + int(height / 8); ++y)
            for (int x = left + int(width * (bit + 0.25) / kBits);
                 x < left + int(width * (bit + 0.75) / kBits); ++x, ++count)
                sum += grey[y * kReadWidth + x];
        code = (code << 1) | (sum > 128 * count ? 1 : 0);
    }
    const int index = code >> 4;
    return (code & 0xF) == Check(index) ? index : -1;
}

std::string Tail(const std::string& text) {
    const size_t end = text.find_last_not_of("\n ");
    if (end == std::string::npos) return "no output";
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start + 1));
}

}  // namespace

ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                const std::function<bool(std::string& piece)>& feed) {
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    QProcess tool;
    QElapsedTimer clock;
    clock.start();
    auto left = [&] { return int(std::max<qint64>(1, timeoutMs - clock.elapsed())); };
    tool.start(QString::fromStdString(program), list);
    ToolRun run;
    if (!tool.waitForStarted(left())) return run;
    if (feed) {
        std::string piece;
        while (tool.state() == QProcess::Running && clock.elapsed() < timeoutMs && feed(piece)) {
            tool.write(piece.data(), qint64(piece.size()));
            while (tool.bytesToWrite() > 0 && tool.waitForBytesWritten(left())) {
            }
            piece.clear();
        }
        tool.closeWriteChannel();
    }
    run.finished = tool.waitForFinished(left());
    if (!run.finished) {
        tool.kill();
        tool.waitForFinished(10000);
    } else if (tool.exitStatus() == QProcess::NormalExit) {
        run.exitCode = tool.exitCode();
    }
    run.out = tool.readAllStandardOutput().toStdString();
    run.err = tool.readAllStandardError().toStdString();
    return run;
}

std::string MakeSource(const Source& source, const std::string& path, int timeoutMs) {
    char tone[512];
    std::snprintf(tone, sizeof tone,
                  "aevalsrc=exprs='0.5*sin(2*PI*%g*t)*gt(abs(mod(t,1)-0.5),0.01)"
                  "*gt(abs(mod(t,1)-0.6-0.05*mod(floor(t),8)),0.01)':c=%s:s=48000:d=%g",
                  source.tone, source.layout, kSourceSeconds);
    std::vector<std::string> args = {"-nostdin", "-v", "error", "-y"};
    if (source.Video()) {
        args = {"-v",
                "error",
                "-y",
                "-f",
                "rawvideo",
                "-pix_fmt",
                "rgb24",
                "-s",
                std::to_string(source.width) + "x" + std::to_string(source.height),
                "-framerate",
                std::to_string(source.rateNum) + "/" + std::to_string(source.rateDen),
                "-i",
                "-"};
    }
    args.insert(args.end(), {"-f", "lavfi", "-i", tone, "-t", std::to_string(kSourceSeconds)});
    args.insert(args.end(), source.options.begin(), source.options.end());
    args.push_back(path);
    const int frames = int(std::lround(kSourceSeconds * source.Fps()));
    int next = 0;
    const ToolRun run = RunTool("ffmpeg", args, timeoutMs, [&](std::string& piece) {
        if (!source.Video() || next == frames) return false;
        DrawFrame(piece, source.width, source.height, next++);
        return true;
    });
    if (!run.finished) return "ffmpeg did not end";
    if (run.exitCode != 0) return "ffmpeg: " + Tail(run.err);
    return {};
}

std::vector<double> MarkerTimes(double from, double to) {
    std::vector<double> times;
    for (long n = long(std::floor(from)) - 1; n <= long(std::ceil(to)); ++n)
        for (const double t : {n + 0.5, n + 0.6 + 0.05 * double(((n % 8) + 8) % 8)})
            if (t >= from && t <= to) times.push_back(t);
    return times;
}

double Reading::FrameSeconds() const {
    if (times.size() < 2) return 0.0;
    std::vector<double> steps;
    for (size_t i = 1; i < times.size(); ++i) steps.push_back(times[i] - times[i - 1]);
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

double Reading::PictureSeconds() const {
    return times.empty() ? 0.0 : times.back() + FrameSeconds();
}

Reading Read(const std::string& path, int timeoutMs) {
    Reading reading;
    const ToolRun streams = RunTool(
        "ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", path},
        timeoutMs);
    if (!streams.finished || streams.exitCode != 0) {
        reading.error = "unreadable: " + Tail(streams.err);
        return reading;
    }
    const bool video = streams.out.find("video") != std::string::npos;
    reading.sound = streams.out.find("audio") != std::string::npos;
    if (video) {
        const ToolRun first =
            RunTool("ffprobe",
                    {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=flags",
                     "-of", "csv=p=0", "-read_intervals", "%+#1", path},
                    timeoutMs);
        reading.firstKey = first.out.rfind("K", 0) == 0;
        // ffprobe gives the packets in the order of their times; their places in the file
        // give the order they were written in.
        const ToolRun packets =
            RunTool("ffprobe",
                    {"-v", "error", "-show_entries", "packet=stream_index,dts_time,pos", "-of",
                     "csv=p=0", path},
                    timeoutMs);
        struct Written {
            long long pos;
            int stream;
            double time;
        };
        std::vector<Written> written;
        for (size_t at = 0; at < packets.out.size();) {
            const size_t end = std::min(packets.out.find('\n', at), packets.out.size());
            const std::string line = packets.out.substr(at, end - at);
            at = end + 1;
            Written w{};
            if (std::sscanf(line.c_str(), "%d,%lf,%lld", &w.stream, &w.time, &w.pos) == 3)
                written.push_back(w);
        }
        std::sort(written.begin(), written.end(),
                  [](const Written& a, const Written& b) { return a.pos < b.pos; });
        std::map<int, double> latest;  // of each stream, in the file's order
        for (const Written& w : written) {
            latest[w.stream] = w.time;
            if (latest.size() < 2) continue;
            const auto [low, high] = std::minmax_element(
                latest.begin(), latest.end(), [](auto& a, auto& b) { return a.second < b.second; });
            reading.apart = std::max(reading.apart, high->second - low->second);
        }
        const ToolRun pictures =
            RunTool("ffmpeg",
                    {"-nostdin", "-hide_banner", "-nostats", "-v", "info", "-i", path, "-map",
                     "0:v:0", "-vf",
                     "scale=" + std::to_string(kReadWidth) + ":" + std::to_string(kReadHeight) +
                         ":flags=area,format=gray,showinfo",
                     "-fps_mode", "passthrough", "-f", "rawvideo", "-"},
                    timeoutMs);
        if (!pictures.finished || pictures.exitCode != 0) {
            reading.error = "pictures unreadable: " + Tail(pictures.err);
            return reading;
        }
        for (size_t at = pictures.err.find(" pts_time:"); at != std::string::npos;
             at = pictures.err.find(" pts_time:", at + 1))
            reading.times.push_back(std::atof(pictures.err.c_str() + at + 10));
        const size_t size = size_t(kReadWidth) * kReadHeight;
        reading.times.resize(std::min(reading.times.size(), pictures.out.size() / size));
        for (size_t i = 0; i < reading.times.size(); ++i)
            reading.frames.push_back(
                ReadIndex(reinterpret_cast<const uint8_t*>(pictures.out.data()) + i * size));
    }
    if (reading.sound) {
        const ToolRun sound = RunTool("ffmpeg",
                                      {"-nostdin", "-v", "error", "-i", path, "-map", "0:a:0",
                                       "-af", "aresample=async=1:first_pts=0", "-ac", "1", "-ar",
                                       std::to_string(kSoundRate), "-f", "f32le", "-"},
                                      timeoutMs);
        if (!sound.finished || sound.exitCode != 0) {
            reading.error = "sound unreadable: " + Tail(sound.err);
            return reading;
        }
        reading.samples.resize(sound.out.size() / sizeof(float));
        std::memcpy(reading.samples.data(), sound.out.data(),
                    reading.samples.size() * sizeof(float));
    }
    return reading;
}

std::vector<float> ToneLevel(const std::vector<float>& samples, double frequency) {
    constexpr int kWindow = kSoundRate / 100, kHop = kSoundRate / 1000;
    std::vector<double> re(kWindow), im(kWindow);
    double weights = 0;
    for (int i = 0; i < kWindow; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i + 0.5) / kWindow);
        const double phase = 2 * std::numbers::pi * frequency * i / kSoundRate;
        re[size_t(i)] = w * std::cos(phase);
        im[size_t(i)] = w * std::sin(phase);
        weights += w;
    }
    std::vector<float> level(samples.size() / kHop);
    for (size_t k = 0; k < level.size(); ++k) {
        double a = 0, b = 0;
        const long start = long(k) * kHop - kWindow / 2;
        for (int i = 0; i < kWindow; ++i) {
            const long at = start + i;
            if (at < 0 || at >= long(samples.size())) continue;
            a += samples[size_t(at)] * re[size_t(i)];
            b += samples[size_t(at)] * im[size_t(i)];
        }
        level[k] = float(2 * std::hypot(a, b) / weights);
    }
    return level;
}

ToneFacts MeasureTone(const std::vector<float>& level, double from, double to, double sourceFrom) {
    ToneFacts facts;
    const long first = std::lround(from * 1000), last = std::lround(to * 1000);
    auto at = [&](long k) { return k >= 0 && k < long(level.size()) ? level[size_t(k)] : 0.0f; };
    std::vector<float> inside;
    for (long k = first + 10; k <= last - 10; ++k) inside.push_back(at(k));
    if (inside.empty()) return facts;
    std::nth_element(inside.begin(), inside.begin() + long(inside.size() * 9 / 10), inside.end());
    facts.level = inside[inside.size() * 9 / 10];
    const std::vector<double> markers =
        MarkerTimes(sourceFrom + 0.03, sourceFrom + to - from - 0.03);
    facts.expected = int(markers.size());
    // A tone under 2 % of full scale is taken for none.
    const float half = float(std::max(facts.level, 0.02) / 2);
    facts.onset = to, facts.offset = from;
    std::vector<double> dips;
    long quiet = -1;  // where the current run below half started
    for (long k = first; k <= last + 1; ++k) {
        const bool loud = k <= last && at(k) >= half;
        if (loud) {
            facts.onset = std::min(facts.onset, k / 1000.0);
            facts.offset = k / 1000.0;
        }
        if (!loud && k <= last && quiet < 0) quiet = k;
        if ((loud || k > last) && quiet >= 0) {
            const long length = k - quiet;
            const bool edge = quiet == first || k > last;
            // A marker's dip is about 20 ms; at an edge 20 ms are allowed, inside 30 ms.
            if (length > (edge ? 20 : 30))
                facts.silent.emplace_back(quiet / 1000.0, (k - 1) / 1000.0);
            else if (!edge && length >= 8)
                dips.push_back((quiet + k - 1) / 2000.0);
            quiet = -1;
        }
    }
    // The lag that lines up most dips with markers, within 3.5 s either way; markers a second
    // apart differ in their second ones, so a whole second off does not line up.
    std::vector<double> lags;
    for (const double d : dips)
        for (const double m : markers) {
            const double lag = d - (from + m - sourceFrom);
            if (std::abs(lag) < 3.5) lags.push_back(lag);
        }
    std::sort(lags.begin(), lags.end());
    size_t best = 0, count = 0;
    for (size_t i = 0, j = 0; i < lags.size(); ++i) {
        while (lags[i] - lags[j] > 0.006) ++j;
        if (i - j + 1 > count) count = i - j + 1, best = j;
    }
    if (count > 0) {
        facts.matched = int(count);
        facts.lag = lags[best + count / 2];
    }
    return facts;
}

}  // namespace matrix
