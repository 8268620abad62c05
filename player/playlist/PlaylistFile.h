#pragma once

// A playlist file on disk: its bytes read with bounds, its entries' paths resolved, and
// the whole file written at once (a failed write leaves the old file as it was).

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/playlist/PlaylistFormats.h"
#include "player/settings/MediaEntry.h"

namespace playlistfile {

// Whether a path names something that exists; tests and the benchmark give their own.
using ExistsFunction = std::function<bool(const std::string&)>;
bool PathExists(const std::string& path);

// The folder of a path, up to and including its last "/"; empty when it has none.
std::string FolderOf(const std::string& path);

// The file's bytes. Nothing (with the reason in error) when it cannot be opened, is not a
// regular file (a FIFO is never waited on), is larger than kMaxFileBytes or fails to read.
std::optional<std::string> ReadBytes(const std::string& path, std::string* error = nullptr);

// What a load is asked to follow, and what it found besides its entries.
struct LoadReport {
    // The entry written at this place of the file (counted from 0), whose place among the
    // entries loaded is wanted: the row that played when the list was saved.
    std::optional<size_t> follow;
    // Where that entry stands among the entries loaded; nothing when it was left out.
    std::optional<size_t> followed;
    // The file holds more than kMaxEntries entries and only the first were read.
    bool cut = false;
    // Why the file gave no entry, as a sentence for the user; empty when it gave some.
    std::string why;
};

// The entries of a playlist file, paths resolved, entries that cannot be found left out. A
// relative path is taken from the playlist's folder; a path that names nothing as written
// but holds "\" is tried again with "\" as a folder separator, as a playlist written on
// Windows has it. Nothing when the file cannot be read or has neither header: that is no
// playlist, nor when stop (when given) is set while the paths are resolved.
std::optional<std::vector<MediaEntry>> Load(const std::string& path, const ExistsFunction& exists,
                                            LoadReport* report = nullptr,
                                            const std::atomic<bool>* stop = nullptr);

// What the user is told when Load set cut.
std::string CutText(const std::string& path);

// Writes entries in the given format, atomically; false with the reason in error.
bool Save(const std::string& path, playlistformat::Kind kind,
          const std::vector<MediaEntry>& entries, std::string* error = nullptr);

}  // namespace playlistfile
