#include "player/settings/SettingsFile.h"

#include <sys/stat.h>

#include "platform/system/AtomicFile.h"
#include "platform/system/Paths.h"
#include "platform/system/RegularFile.h"

namespace {

// Whether a name holds something other than a regular file, behind any links.
bool HoldsNonRegular(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::string RefusedText(const std::string& path, const std::string& why) {
    std::string text = "The options in " + path + " were not read: " + why +
                       ".\nThe installed options are used for this run.";
    if (HoldsNonRegular(path))
        return text + "\nThe file is left as it is, so the options of this run are not saved.";
    return text + "\nThe options of this run will be saved in its place.";
}

}  // namespace

SettingsLoadResult LoadSettings(const std::string& userFolder, const std::string& programFolder,
                                PlayerSettings& settings) {
    SettingsLoadResult result;
    const std::pair<SettingsSource, std::string> candidates[] = {
        {SettingsSource::User, paths::Join(userFolder, kOptionsFileName)},
        {SettingsSource::Installed, paths::Join(programFolder, kOptionsFileName)},
    };
    for (const auto& [source, path] : candidates) {
        // A FIFO under the name is refused, not waited on: it would hold up the start (and
        // the instance lock with it). A longer file gives its first record.
        RegularFile file(path);
        if (!file.IsOpen()) {
            // Passed over without a word, the user's own options would seem lost.
            if (source == SettingsSource::User && file.Result() != RegularFile::Status::Absent)
                result.userCopyRefused = RefusedText(path, file.Refusal());
            continue;
        }
        PlayerSettings record = InstalledSettings();
        const size_t got = file.Read(&record, sizeof record);
        ClampSettings(record);
        settings = record;
        result.source = source;
        result.path = path;
        result.bytesRead = got;
        return result;
    }
    settings = InstalledSettings();
    return result;
}

bool SaveSettings(const PlayerSettings& image, const std::string& userFolder, std::string* error) {
    if (!paths::EnsureFolder(userFolder)) {
        if (error) *error = "cannot create " + userFolder;
        return false;
    }
    const std::string path = paths::Join(userFolder, kOptionsFileName);
    if (HoldsNonRegular(path)) {
        if (error) *error = path + " is not a regular file; it is left as it is";
        return false;
    }
    return atomicfile::Write(path, &image, sizeof image, error);
}
