#include "player/playback/OpenAhead.h"

#include <sys/stat.h>

#include <system_error>
#include <utility>

#include "kalvorvt/GstKalvorVT.h"
#include "platform/media/GstInit.h"
#include "platform/media/GstRef.h"
#include "player/playback/SystemSinks.h"

namespace {

// The same file, not changed since: a name can come to stand for another file meanwhile.
bool SameFile(const RegularFile& a, const RegularFile& b) {
    struct stat x {}, y {};
    if (!a.IsOpen() || !b.IsOpen() || fstat(a.Descriptor(), &x) != 0 || fstat(b.Descriptor(), &y) != 0)
        return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino && x.st_size == y.st_size &&
           x.st_mtim.tv_sec == y.st_mtim.tv_sec && x.st_mtim.tv_nsec == y.st_mtim.tv_nsec;
}

// The elements every graph is built of: their plugins are loaded here, not while the first
// graph is built.
void LoadGraphElements() {
    RegisterKalvorVTStatic();
    for (const char* name : {"playbin", "videoconvert", "videoscale", "videoflip", "capsfilter",
                             "audioconvert", "audioresample", "volume"})
        media::ElementRef(gst_element_factory_make(name, nullptr));
}

}  // namespace

OpenAhead::OpenAhead(std::string path) : path_(std::move(path)) {
    try {
        probe_ = std::thread([this] { Probe(); });
    } catch (const std::system_error&) {
        const std::lock_guard lock(mutex_);
        done_ = true;  // nothing was probed: the open probes itself
    }
    try {
        prepare_ = std::thread([this] { Prepare(); });
    } catch (const std::system_error&) {
        // The first graph loads and asks what it needs itself.
    }
}

OpenAhead::~OpenAhead() {
    if (probe_.joinable()) probe_.join();
    if (prepare_.joinable()) prepare_.join();
}

// In the order the first graph needs them: its renderer, its elements, its sound. The sound
// comes last: finding that there is no sound device loads every sound library's plugin, and
// GStreamer loads one plugin at a time.
void OpenAhead::Prepare() {
    media::InitGStreamer();
    CSystemSinks::PrepareVideo();
    LoadGraphElements();
    CSystemSinks::PrepareSound();
}

void OpenAhead::Probe() {
    media::InitGStreamer();
    RegularFile file;
    media::MediaFacts facts;
    bool ok = false;
    if (!path_.empty()) {
        file = RegularFile(path_);
        if (file.IsOpen()) ok = media::MediaProbe().Probe(file, facts);
    }
    const std::lock_guard lock(mutex_);
    file_ = std::move(file);
    facts_ = std::move(facts);
    ok_ = ok;
    done_ = true;
    probed_.notify_all();
}

std::optional<media::MediaFacts> OpenAhead::Take(const std::string& path, const RegularFile& file) {
    std::unique_lock lock(mutex_);
    if (taken_ || path.empty() || path != path_) return std::nullopt;
    taken_ = true;
    probed_.wait(lock, [this] { return done_; });
    if (!SameFile(file_, file)) return std::nullopt;
    file_ = RegularFile();  // the open holds the file from here on
    return ok_ ? facts_ : media::MediaFacts{};
}
