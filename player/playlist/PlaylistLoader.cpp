#include "player/playlist/PlaylistLoader.h"

#include <sys/stat.h>

#include <QMetaObject>
#include <algorithm>
#include <climits>

namespace {

bool Small(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
           static_cast<size_t>(info.st_size) <= PlaylistLoader::kInPlaceBytes;
}

std::optional<MediaEntryLists::Batch> Read(const std::string& path,
                                           const playlistfile::ExistsFunction& exists,
                                           const std::atomic<bool>* dropped,
                                           playlistfile::LoadReport& report) {
    std::optional<std::vector<MediaEntry>> entries =
        playlistfile::Load(path, exists, &report, dropped);
    if (!entries) return std::nullopt;
    return MediaEntryLists::Batch(std::move(*entries));
}

}  // namespace

PlaylistLoader::PlaylistLoader(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(1); }

PlaylistLoader::~PlaylistLoader() {
    Cancel();
    pool_.waitForDone();
}

void PlaylistLoader::Load(const std::string& path, playlistfile::ExistsFunction exists,
                          playlistfile::LoadReport asked, Done done) {
    Cancel();
    const uint64_t generation = ++generation_;
    if (Small(path)) {
        auto entries = Read(path, exists, nullptr, asked);
        done(std::move(entries), asked);
        return;
    }
    loading_ = true;
    done_ = std::move(done);
    answer_ = std::make_shared<Answer>();
    answer_->report = std::move(asked);
    dropped_ = std::make_shared<std::atomic<bool>>(false);
    pool_.start([this, path, exists, generation, answer = answer_, dropped = dropped_] {
        answer->entries = Read(path, exists, dropped.get(), answer->report);
        if (dropped->load()) return;
        // The destructor cancels and waits for this thread before this object goes.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == generation_) Deliver();
            },
            Qt::QueuedConnection);
    });
}

void PlaylistLoader::Deliver() {
    if (!loading_) return;  // Finish gave it already
    loading_ = false;
    const Done done = std::move(done_);
    const std::shared_ptr<Answer> answer = std::move(answer_);
    dropped_.reset();
    done(std::move(answer->entries), answer->report);
}

bool PlaylistLoader::Finish(std::chrono::milliseconds bound) {
    if (!loading_) return true;
    // One thread: once the pool is idle, the load's answer is filled in.
    const auto msecs = std::min<std::chrono::milliseconds::rep>(bound.count(), INT_MAX);
    if (!pool_.waitForDone(static_cast<int>(msecs))) return false;
    Deliver();
    return true;
}

void PlaylistLoader::Cancel() {
    ++generation_;
    loading_ = false;
    done_ = {};
    answer_.reset();
    if (dropped_) dropped_->store(true);
    dropped_.reset();
}

void PlaylistLoader::Free(MediaEntryLists::Batch entries) {
    if (entries.Size() == 0) return;
    auto doomed = std::make_shared<MediaEntryLists::Batch>(std::move(entries));
    pool_.start([doomed]() mutable { doomed.reset(); });
}
