// The player's start to its first picture beside mpv's: both started alike as whole processes
// on a fresh Xvfb display, on the same file, into a window of the same size, and the first
// picture found on the screen itself. Each file's frames are one colour that nothing else on
// the screen has; a run ends when that colour covers most of the window. Rounds alternate
// which program goes first; the medians and the median of the rounds' ratios are printed
// beside the goal, with the GStreamer registry warm (made once beforehand) and cold (a fresh
// cache folder every run, for both programs alike).
//
//   build/bench/first_frame_bench [rounds]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ProcessRace.h"
#include "player/settings/SettingsFile.h"
#include "support/Xvfb.h"

// Last: Xlib defines None as a macro, which the settings' enumerations need as a name.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None

namespace {

using Clock = std::chrono::steady_clock;

// The frames' colour, far from anything the skin paints; the decoders' YUV round trip moves
// it by a few steps.
constexpr int kRed = 200, kGreen = 40, kBlue = 160, kTolerance = 24;
// Both windows show the picture at this size, at the screen's top left corner.
constexpr int kWindowWidth = 640, kWindowHeight = 360;
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr auto kFrameWait = std::chrono::seconds(30);

struct Clip {
    std::string name;
    std::string path;
};

// A clip of the colour with a tone, as the files users bring are made.
bool MakeClip(const std::string& ffmpeg, const Clip& clip, const std::string& size,
              const std::vector<std::string>& codecs) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "0x%02X%02X%02X", kRed, kGreen, kBlue);
    ProgramRun run = FfmpegRun(
        ffmpeg,
        {"-f", "lavfi", "-i", "color=c=" + std::string(colour) + ":s=" + size + ":r=25:d=30", "-f",
         "lavfi", "-i", "sine=frequency=440:duration=30"},
        clip.path);
    run.argv.insert(run.argv.end(), codecs.begin(), codecs.end());
    run.argv.push_back(clip.path);
    return TimeRun(run).wall >= 0;
}

// The settings of a player whose video window stands where mpv's does, with the size mpv's
// has, and that shows no tips over it.
bool WriteSettings(const std::string& folder) {
    PlayerSettings settings = InstalledSettings();
    settings.rememberWindowPlacement = 1;
    settings.resumeLastMovie = 0;
    settings.autoLoadLastPlaylist = 0;
    settings.showTips = 0;
    settings.movieRect = {0, 0, kWindowWidth, kWindowHeight};
    settings.movieWindowedRect = settings.movieRect;
    settings.mainRect = {0, kWindowHeight + 40, kWindowWidth, kWindowHeight + 160};
    settings.playlistRect = {kWindowWidth + 40, 0, kWindowWidth + 340, 300};
    settings.movieDockSide = static_cast<int32_t>(DockSide::None);
    settings.playlistDocked = static_cast<int32_t>(DockSide::None);
    return SaveSettings(settings, folder);
}

// How many of the screen's sampled pixels have the clip's colour.
int ColouredSamples(Display* display) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, kScreenWidth,
                              kScreenHeight, AllPlanes, ZPixmap);
    if (!image) return 0;
    int count = 0;
    for (int y = 2; y < kScreenHeight; y += 8) {
        for (int x = 2; x < kScreenWidth; x += 8) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const int r = int(pixel >> 16 & 0xff), g = int(pixel >> 8 & 0xff), b = int(pixel & 0xff);
            if (std::abs(r - kRed) <= kTolerance && std::abs(g - kGreen) <= kTolerance &&
                std::abs(b - kBlue) <= kTolerance)
                ++count;
        }
    }
    XDestroyImage(image);
    return count;
}

// The samples that half the window's picture covers.
constexpr int kShownSamples = (kWindowWidth / 8) * (kWindowHeight / 8) / 2;

// Seconds from the program's start until its picture shows; < 0 when it never did.
double TimeToPicture(const ProgramRun& run, const std::string& errors) {
    Xvfb server;
    std::string why;
    if (!server.Start(kScreenWidth, kScreenHeight, &why)) {
        std::fprintf(stderr, "Xvfb: %s\n", why.c_str());
        return -1;
    }
    Display* display = XOpenDisplay(server.Display().c_str());
    if (!display) return -1;
    ProgramRun onScreen = run;
    onScreen.environment.push_back("DISPLAY=" + server.Display());
    const auto start = Clock::now();
    pid_t pid = StartRun(onScreen, errors);
    double seconds = -1;
    while (pid > 0 && Clock::now() - start < kFrameWait) {
        if (ColouredSamples(display) >= kShownSamples) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "the program ended before its picture showed (status %d)\n", status);
            pid = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 250 && waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    XCloseDisplay(display);
    return seconds;
}

struct Row {
    std::string name;
    Clip clip;
    bool cold = false;
    double goal = 1.2;
    std::vector<double> player, mpv, ratios;
    bool failed = false;
};

// Folders of their own for one run: the player's settings, data and runtime folders are
// fresh, so no earlier run's lock, playlist or window places carry over.
class RunFolders {
public:
    RunFolders(const std::string& bench, const std::string& settings, bool cold)
        : root_(MakeBenchFolder(bench + "/run-XXXXXX")), cache_(bench + "/cache") {
        std::filesystem::create_directories(root_ + "/config/Kalvor");
        std::filesystem::copy_file(settings + "/" + kOptionsFileName, root_ + "/config/Kalvor/" + kOptionsFileName);
        std::filesystem::create_directories(root_ + "/runtime");
        std::filesystem::permissions(root_ + "/runtime", std::filesystem::perms::owner_all);
        if (cold) cache_ = root_ + "/cache";
    }
    ~RunFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::vector<std::string> Environment() const {
        // HOME stays: GStreamer's registry notes plugin folders under it, and a new HOME
        // would have every run scan those plugins again, as no user's start does.
        return {"XDG_CONFIG_HOME=" + root_ + "/config",
                "XDG_DATA_HOME=" + root_ + "/data",
                "XDG_RUNTIME_DIR=" + root_ + "/runtime",
                "XDG_CACHE_HOME=" + cache_,
                "QT_QPA_PLATFORM=xcb",
                "KALVOR_MESSAGES=stderr"};
    }

private:
    std::string root_;
    std::string cache_;
};

ProgramRun PlayerRun(const std::string& player, const Clip& clip, const RunFolders& folders) {
    return {{player, clip.path}, folders.Environment(), {}};
}

ProgramRun MpvRun(const std::string& mpv, const Clip& clip, const RunFolders& folders) {
    return {{mpv, "--no-config", "--vo=x11", "--ao=null", "--really-quiet",
             "--geometry=" + std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight) +
                 "+0+0",
             clip.path},
            folders.Environment(),
            {}};
}

void TimeOne(Row& row, bool player, const std::string& playerPath, const std::string& mpvPath,
          const std::string& folder, const std::string& settings, std::vector<double>& into) {
    const RunFolders folders(folder, settings, row.cold);
    const ProgramRun run = player ? PlayerRun(playerPath, row.clip, folders)
                                  : MpvRun(mpvPath, row.clip, folders);
    const std::string errors = folder + "/errors.txt";
    const double seconds = TimeToPicture(run, errors);
    if (seconds < 0) {
        // What it said is kept for the failed run alone.
        const std::string kept = folder + "/failed-" + std::to_string(row.player.size()) + ".txt";
        std::rename(errors.c_str(), kept.c_str());
        std::fprintf(stderr, "no picture: %s (%s); what it said is in %s\n", run.argv[0].c_str(),
                     row.name.c_str(), kept.c_str());
        row.failed = true;
        return;
    }
    into.push_back(seconds);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mpv = FindOnPath("mpv"), xvfb = FindOnPath("Xvfb"), ffmpeg = FindOnPath("ffmpeg");
    if (mpv.empty() || xvfb.empty() || ffmpeg.empty()) {
        std::printf("first_frame_bench skips: it needs mpv, Xvfb and ffmpeg on PATH (missing:%s%s%s)\n",
                    mpv.empty() ? " mpv" : "", xvfb.empty() ? " Xvfb" : "",
                    ffmpeg.empty() ? " ffmpeg" : "");
        return 0;
    }
    const int rounds = RoundsArgument(argc, argv, 1);
    const char* other = std::getenv("KALVOR");
    const std::string player =
        other && *other ? std::string(other) : std::string(KALVOR_PROGRAM_DIR) + "/Kalvor";
    const std::string folder = MakeBenchFolder("/tmp/first-frame-bench-XXXXXX");
    if (folder.empty()) return 1;
    const std::string settings = folder + "/settings";
    const Clip avi{"360p MPEG-4 AVI", folder + "/clip360.avi"};
    const Clip mp4{"1080p H.264 MP4", folder + "/clip1080.mp4"};
    if (!WriteSettings(settings) ||
        !MakeClip(ffmpeg, avi, "640x360", {"-c:v", "mpeg4", "-q:v", "4", "-c:a", "libmp3lame"}) ||
        !MakeClip(ffmpeg, mp4, "1920x1080",
                  {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac"})) {
        std::fprintf(stderr, "cannot make the clips in %s\n", folder.c_str());
        return 1;
    }
    std::vector<Row> rows;
    for (const Clip& clip : {avi, mp4}) {
        rows.push_back({clip.name + ", warm registry", clip, false, 1.2, {}, {}, {}, false});
        rows.push_back({clip.name + ", cold registry", clip, true, 1.5, {}, {}, {}, false});
    }
    // Warm-up: the files and libraries in the page cache, the warm registry made.
    for (Row& row : rows) {
        std::vector<double> ignored;
        TimeOne(row, true, player, mpv, folder, settings, ignored);
        TimeOne(row, false, player, mpv, folder, settings, ignored);
    }
    for (int round = 0; round < rounds; ++round) {
        std::fprintf(stderr, "round %d of %d\r", round + 1, rounds);
        for (Row& row : rows) {
            if (row.failed) continue;
            const bool playerFirst = round % 2 == 0;
            TimeOne(row, playerFirst, player, mpv, folder, settings, playerFirst ? row.player : row.mpv);
            TimeOne(row, !playerFirst, player, mpv, folder, settings, playerFirst ? row.mpv : row.player);
            if (!row.failed) row.ratios.push_back(row.player.back() / row.mpv.back());
        }
    }
    std::printf("\n%-38s %9s %9s %7s %6s\n", "start to first picture", "player s", "mpv s", "ratio",
                "goal");
    bool met = true;
    for (const Row& row : rows) {
        if (row.failed) {
            std::printf("%-38s  a run showed no picture (see %s)\n", row.name.c_str(),
                        folder.c_str());
            met = false;
            continue;
        }
        const double ratio = Median(row.ratios);
        met = met && ratio <= row.goal;
        std::printf("%-38s %9.3f %9.3f %7.2f %6s%s\n", row.name.c_str(), Median(row.player),
                    Median(row.mpv), ratio, ("<=" + std::to_string(row.goal).substr(0, 3)).c_str(),
                    ratio <= row.goal ? "" : "  MISSED");
    }
    std::printf("%d rounds after a warm-up, each alternating which program goes first; seconds are "
                "medians,\nratios the median of the rounds' ratios; window %dx%d on a fresh Xvfb "
                "display per run\n  mpv: %s --no-config --vo=x11 --ao=null --geometry=%dx%d+0+0 FILE\n",
                rounds, kWindowWidth, kWindowHeight, mpv.c_str(), kWindowWidth, kWindowHeight);
    const bool failed = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.failed; });
    return EndBench(folder, !failed) == 0 && met ? 0 : 1;
}
