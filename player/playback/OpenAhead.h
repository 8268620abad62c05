#pragma once

// The start's media work, done on threads of its own while the windows are built: GStreamer's
// start and its registry, what the renderers will need (CSystemSinks) and the probe
// of the file the command line names. The first open of that very file takes the probe's
// facts instead of probing again, so its picture does not wait for the windows and the
// probe one after the other.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/media/MediaProbe.h"
#include "platform/system/RegularFile.h"

class OpenAhead {
public:
    // Starts at once; with an empty path only GStreamer and the renderers are prepared.
    explicit OpenAhead(std::string path);
    // Waits for the threads, each bounded by the probe's timeout or the sound libraries.
    ~OpenAhead();
    OpenAhead(const OpenAhead&) = delete;
    OpenAhead& operator=(const OpenAhead&) = delete;

    // The facts of path when file is the file probed ahead (the same file, unchanged since),
    // waiting for the probe to end; empty facts when the probe failed. Nothing for another
    // path or file, and nothing after the first call: a later open probes again. Waits on
    // the probe, so never on the user-interface thread.
    std::optional<media::MediaFacts> Take(const std::string& path, const RegularFile& file);

private:
    void Probe();
    void Prepare();

    const std::string path_;
    std::mutex mutex_;
    std::condition_variable probed_;
    // Guarded by mutex_.
    bool done_ = false;
    bool taken_ = false;
    bool ok_ = false;
    RegularFile file_;
    media::MediaFacts facts_;

    std::thread probe_;
    std::thread prepare_;
};
