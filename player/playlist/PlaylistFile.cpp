#include "player/playlist/PlaylistFile.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"

namespace playlistfile {

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::string> ReadBytes(const std::string& path, std::string* error) {
    std::string bytes;
    const RegularFile::Status result =
        RegularFile::ReadWhole(path, playlistformat::kMaxFileBytes, bytes, error);
    if (result == RegularFile::Status::Ok) return bytes;
    if (result == RegularFile::Status::Absent && error) *error = path + ": no such file";
    return std::nullopt;
}

namespace {

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Quoted(const std::string& path) { return "\"" + NameOf(path) + "\""; }

// Most programs write M3U without its header; the user learns that this is what is missing.
std::string NoHeaderText(const std::string& path) {
    const std::optional<playlistformat::Kind> kind = playlistformat::KindOfPath(path);
    if (kind == playlistformat::Kind::Pls) {
        return "The playlist " + Quoted(path) +
               " does not begin with \"[playlist]\"; Kalvor reads only PLS playlists that "
               "begin with it.";
    }
    if (kind == playlistformat::Kind::M3u) {
        return "The playlist " + Quoted(path) +
               " holds no \"#EXTM3U\" header; Kalvor reads only M3U playlists that begin "
               "with one.";
    }
    return Quoted(path) + " is no playlist: it begins with neither \"#EXTM3U\" nor \"[playlist]\".";
}

std::string NoneFoundText(const std::string& path, size_t written) {
    if (written == 1)
        return "The file that the playlist " + Quoted(path) + " names cannot be found.";
    return "None of the " + std::to_string(written) + " files that the playlist " + Quoted(path) +
           " names can be found.";
}

// The bytes of the file, or nothing with the reason said.
std::optional<std::string> ReadPlaylist(const std::string& path, std::string& why) {
    RegularFile file(path, playlistformat::kMaxFileBytes);
    std::string bytes;
    const RegularFile::Status status = file.IsOpen() ? file.ReadAll(bytes) : file.Result();
    if (status == RegularFile::Status::Ok) {
        if (bytes.empty()) why = "The playlist " + Quoted(path) + " is empty.";
        return bytes;
    }
    why = status == RegularFile::Status::Absent
              ? "The playlist " + Quoted(path) + " cannot be found."
              : "The playlist " + Quoted(path) + " cannot be read (" + file.Refusal() + ").";
    return std::nullopt;
}

// The path of a written entry as it names a file, or false when it names none: relative ones
// from the playlist's folder, and "\" as a folder separator when nothing has the name as
// written.
bool Resolve(std::string& path, const std::string& folder, const ExistsFunction& exists) {
    if (path.empty()) return false;
    std::string asWritten = path.front() == '/' ? path : folder + path;
    if (exists(asWritten)) {
        path = std::move(asWritten);
        return true;
    }
    if (path.find('\\') == std::string::npos) return false;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.front() != '/') path.insert(0, folder);
    return exists(path);
}

}  // namespace

std::optional<std::vector<MediaEntry>> Load(const std::string& path, const ExistsFunction& exists,
                                            LoadReport* report, const std::atomic<bool>* stop) {
    LoadReport unasked;
    LoadReport& said = report ? *report : unasked;
    said.followed.reset();
    said.cut = false;
    said.why.clear();
    const std::optional<std::string> bytes = ReadPlaylist(path, said.why);
    if (!bytes) return std::nullopt;
    const bool m3u = playlistformat::HasM3uHeader(*bytes);
    const bool pls = playlistformat::HasPlsHeader(*bytes);
    if (!m3u && !pls) {
        if (!bytes->empty()) said.why = NoHeaderText(path);
        return std::nullopt;
    }
    std::vector<MediaEntry> written;
    if (m3u) written = playlistformat::ReadM3u(*bytes, &said.cut);
    if (pls) {
        std::vector<MediaEntry> more = playlistformat::ReadPls(*bytes, &said.cut);
        const size_t room = playlistformat::kMaxEntries - written.size();
        if (more.size() > room) said.cut = true;
        more.resize(std::min(more.size(), room));
        written.insert(written.end(), std::make_move_iterator(more.begin()),
                       std::make_move_iterator(more.end()));
    }
    // Resolved in place: a million entries are not copied.
    const std::string folder = FolderOf(path);
    const size_t count = written.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (stop && i % 4096 == 0 && stop->load()) return std::nullopt;
        if (!Resolve(written[i].path, folder, exists)) continue;
        if (said.follow == i) said.followed = kept;
        if (kept != i) written[kept] = std::move(written[i]);
        ++kept;
    }
    written.resize(kept);
    written.shrink_to_fit();
    if (kept == 0)
        said.why = count == 0 ? "The playlist " + Quoted(path) + " holds no entries."
                              : NoneFoundText(path, count);
    return written;
}

std::string CutText(const std::string& path) {
    const std::string most = std::to_string(playlistformat::kMaxEntries);
    return "The playlist " + path + " holds more than " + most + " entries; only its first " +
           most + " were loaded.";
}

bool Save(const std::string& path, playlistformat::Kind kind,
          const std::vector<MediaEntry>& entries, std::string* error) {
    const std::string text = kind == playlistformat::Kind::Pls ? playlistformat::WritePls(entries)
                                                               : playlistformat::WriteM3u(entries);
    return atomicfile::Write(path, text.data(), text.size(), error);
}

}  // namespace playlistfile
