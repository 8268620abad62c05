#pragma once

// Reads a playlist file, parses it, resolves its paths and makes its entries ready for the
// list, all away from the user-interface thread, so a playlist of a million entries never
// holds the window. A small file is read in place and answered before Load returns, so the
// start-up keeps its order. One load at a time: a newer one drops the older one's answer.

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "player/playlist/MediaEntryLists.h"
#include "player/playlist/PlaylistFile.h"

class PlaylistLoader : public QObject {
    Q_OBJECT
public:
    // Files up to this size are read in place: a few thousand entries, a few milliseconds.
    static constexpr size_t kInPlaceBytes = 256 * 1024;
    // The entries, or nothing when the file cannot be read or is no playlist; the report says
    // what else the load found.
    using Done = std::function<void(std::optional<MediaEntryLists::Batch>,
                                    const playlistfile::LoadReport& report)>;

    explicit PlaylistLoader(QObject* parent = nullptr);
    // The load under way is dropped; waits for its thread to notice.
    ~PlaylistLoader() override;

    // done runs on this object's thread, at once for a small file, else later; asked says
    // which entry to follow.
    void Load(const std::string& path, playlistfile::ExistsFunction exists,
              playlistfile::LoadReport asked, Done done);
    // The load under way will not answer.
    void Cancel();
    // Waits up to bound for the load under way and gives its answer now, as the loop would
    // have; false when it is still being read then (it goes on and answers later).
    bool Finish(std::chrono::milliseconds bound);
    bool Loading() const { return loading_; }
    // Frees entries on the loader's thread: a million of them take the window tens of ms.
    void Free(MediaEntryLists::Batch entries);

private:
    struct Answer {
        std::optional<MediaEntryLists::Batch> entries;
        playlistfile::LoadReport report;
    };
    void Deliver();

    QThreadPool pool_;
    uint64_t generation_ = 0;  // user-interface thread: the load whose answer counts
    bool loading_ = false;
    Done done_;                       // of the load under way
    std::shared_ptr<Answer> answer_;  // filled by its thread before it finishes
    // Read by the thread between steps: the load it runs is no longer wanted.
    std::shared_ptr<std::atomic<bool>> dropped_;
};
