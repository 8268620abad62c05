#include "platform/system/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

namespace atomicfile {
namespace {

// A user's folder is small; a huge one is not worth scanning to the end at start-up.
constexpr size_t kMaxEntriesScanned = 100000;
// As many links as the kernel follows in one path; more is taken for a loop.
constexpr int kMaxLinks = 40;

// The folder part of a path, with its final "/"; empty when it has none.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "." name "." <digits> "-" <digits> ".tmp", as Write makes them.
bool IsTemporaryName(std::string_view entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    constexpr std::string_view suffix = ".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || !entry.starts_with(prefix) ||
        !entry.ends_with(suffix)) {
        return false;
    }
    entry = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    const size_t dash = entry.find('-');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string_view::npos && digits(entry.substr(0, dash)) &&
           digits(entry.substr(dash + 1));
}

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Where a write of path lands: the end of its chain of symbolic links (a settings file
// kept in a dotfiles folder stays linked), or path itself. Nothing there, a dangling link
// among them, is a file to make, and what stands under path itself is replaced as ever.
// False with the reason for a loop or a link to what is no regular file: a device or a
// FIFO behind a link is never written into, nor replaced.
bool FollowLinks(const std::string& path, std::string& target, std::string* error) {
    target = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) return true;  // creating it says why it fails
        if (!S_ISLNK(info.st_mode)) {
            if (links == 0 || S_ISREG(info.st_mode)) return true;
            if (error) {
                *error = "cannot write " + path + ": its link leads to " + target +
                         ", which is not a regular file";
            }
            return false;
        }
        if (links == kMaxLinks) {
            errno = ELOOP;
            return Fail(error, "cannot write " + path + " through its links");
        }
        std::string text(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), text.data(), text.size());
        if (length < 0) return Fail(error, "cannot read the link " + target);
        text.resize(static_cast<size_t>(length));
        target = text.starts_with('/') ? text : FolderOf(target) + text;
    }
}

// Write's temporaries of name in folder.
size_t RemoveTemporaries(const std::string& folder, const std::string& name) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat info {};
    DIR* list = fstat(fd, &info) == 0 && info.st_uid == geteuid() ? fdopendir(fd) : nullptr;
    if (!list) {
        ::close(fd);
        return 0;
    }
    size_t removed = 0;
    size_t scanned = 0;
    while (const dirent* entry = readdir(list)) {
        if (++scanned > kMaxEntriesScanned) break;
        if (!IsTemporaryName(entry->d_name, name)) continue;
        struct stat file {};
        if (fstatat(fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode) ||
            file.st_uid != geteuid()) {
            continue;
        }
        if (unlinkat(fd, entry->d_name, 0) == 0) ++removed;
    }
    closedir(list);
    return removed;
}

}  // namespace

bool Write(const std::string& path, const void* data, size_t size, std::string* error) {
    std::string target;
    if (!FollowLinks(path, target, error)) return false;
    const std::string folder = FolderOf(target);
    const std::string name = target.substr(folder.size());

    // Our own unique name rather than mkstemp, so that the file gets the mode (umask) that
    // a plain create would give it.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "." + name + "." + std::to_string(getpid()) + "-" +
               std::to_string(counter++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(error, "cannot create a temporary file beside " + target);

    bool ok = WriteAll(fd, static_cast<const char*>(data), size);
    if (!ok) Fail(error, "cannot write " + path);
    if (ok && fsync(fd) != 0) ok = Fail(error, "cannot flush " + path);
    if (::close(fd) != 0 && ok) ok = Fail(error, "cannot close " + path);
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0)
        ok = Fail(error, "cannot replace " + target);
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

size_t RemoveLeftovers(const std::string& folder, const std::string& name) {
    size_t removed = RemoveTemporaries(folder, name);
    // A linked name's writes leave theirs beside the file it leads to.
    std::string target;
    if (FollowLinks(folder + "/" + name, target, nullptr) && target != folder + "/" + name) {
        const std::string targetFolder = FolderOf(target);
        removed += RemoveTemporaries(targetFolder, target.substr(targetFolder.size()));
    }
    return removed;
}

}  // namespace atomicfile
