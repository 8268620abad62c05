// A failed save must leave the previous file intact and no debris beside it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "support/TempEnvironment.h"

namespace {

class AtomicFileTest : public TempFolderTest {
protected:
    size_t FilesIn(const std::string& folder) {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                 std::filesystem::directory_iterator()));
    }
};

TEST_F(AtomicFileTest, ReplacesTheWholeFile) {
    const std::string path = env_.Path("out/data.bin");
    std::filesystem::create_directories(env_.Path("out"));
    TempEnvironment::WriteFile(path, std::string(5000, 'o'));
    const std::string bytes = "new contents";
    std::string error;
    ASSERT_TRUE(atomicfile::Write(path, bytes.data(), bytes.size(), &error)) << error;
    EXPECT_EQ(TempEnvironment::ReadFile(path), bytes);
    EXPECT_EQ(FilesIn(env_.Path("out")), 1u);
}

TEST_F(AtomicFileTest, AShortWriteKeepsTheOldFile) {
    // A file-size limit makes the write fail even for root, like a full disk would.
    const std::string path = env_.Path("limited.bin");
    TempEnvironment::WriteFile(path, "old");
    const std::string big(64 * 1024, 'n');

    std::string error;
    const bool written = TempEnvironment::WithFileSizeLimit(
        4096, [&] { return atomicfile::Write(path, big.data(), big.size(), &error); });

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(TempEnvironment::ReadFile(path), "old");
    EXPECT_EQ(FilesIn(env_.Root()), 5u);  // the four XDG folders and the old file
}

TEST_F(AtomicFileTest, FailsWhereTheTargetCannotBeReplacedOrMade) {
    std::filesystem::create_directories(env_.Path("folder/inner"));
    EXPECT_FALSE(atomicfile::Write(env_.Path("folder/inner"), "x", 1));  // a folder is there
    EXPECT_EQ(FilesIn(env_.Path("folder")), 1u);
    EXPECT_FALSE(atomicfile::Write(env_.Path("missing/file"), "x", 1));
}

// A save killed half-way leaves its temporary file; the next start clears exactly those.
TEST_F(AtomicFileTest, LeftoversOfAKilledSaveAreRemovedAndNothingElse) {
    const std::string folder = env_.Path("config");
    const std::string path = folder + "/options.cfg";
    TempEnvironment::WriteFile(path, "old");
    // A real leftover: the file-size limit's signal kills the writer in mid-write.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(4096, 'n');
        atomicfile::Write(path, big.data(), big.size());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(FilesIn(folder), 2u);

    const std::vector<std::string> kept = {
        "options.cfg",          ".options.cfg.12-.tmp",      ".options.cfg.-3.tmp",
        ".options.cfg.1x-2.tmp", ".options.cfg.12-3.tmp.bak", ".options.cfg.12-3.TMP",
        "options.cfg.12-3.tmp", "..options.cfg.12-3.tmp",    ".internal.pls.12-3.tmp",
        ".options.cfg.12+3.tmp", ".options.cfg.12-3-4.tmp",  ".options.cfg..tmp"};
    for (const std::string& name : kept)
        if (name != "options.cfg") TempEnvironment::WriteFile(folder + "/" + name, "x");
    TempEnvironment::WriteFile(folder + "/.options.cfg.7-0.tmp", "");
    TempEnvironment::WriteFile(env_.Path("target"), "keep");
    std::filesystem::create_symlink(env_.Path("target"), folder + "/.options.cfg.8-0.tmp");
    std::filesystem::create_directory(folder + "/.options.cfg.9-0.tmp");

    EXPECT_EQ(atomicfile::RemoveLeftovers(folder, "options.cfg"), 2u);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::vector<std::string> expected = kept;
    expected.push_back(".options.cfg.8-0.tmp");
    expected.push_back(".options.cfg.9-0.tmp");
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(TempEnvironment::ReadFile(path), "old");
    EXPECT_EQ(TempEnvironment::ReadFile(env_.Path("target")), "keep");
}

// A settings file linked into a dotfiles folder: the file the links lead to is replaced in
// its own folder, the links stay, and an end that is no regular file is refused untouched.
TEST_F(AtomicFileTest, WritesThroughSymbolicLinksAndRefusesWhatIsNoRegularFile) {
    const std::string config = env_.Path("config/Kalvor"), dotfiles = env_.Path("dotfiles");
    const std::string link = config + "/options.cfg";
    struct Case {
        const char* name;
        std::function<void()> make;  // makes link and what it leads to
        std::string written;         // where the new bytes land; empty: refused
        const char* reason;          // a part of the refusal
    };
    const Case cases[] = {
        {"relative link", [&] {
             TempEnvironment::WriteFile(dotfiles + "/options.cfg", "old");
             std::filesystem::create_symlink("../../dotfiles/options.cfg", link);
         }, dotfiles + "/options.cfg", ""},
        {"chain of two", [&] {
             TempEnvironment::WriteFile(dotfiles + "/real.cfg", "old");
             std::filesystem::create_symlink(dotfiles + "/real.cfg", dotfiles + "/middle.cfg");
             std::filesystem::create_symlink(dotfiles + "/middle.cfg", link);
         }, dotfiles + "/real.cfg", ""},
        {"dangling link", [&] {
             std::filesystem::create_symlink(dotfiles + "/options.cfg", link);
         }, dotfiles + "/options.cfg", ""},
        {"loop", [&] {
             std::filesystem::create_symlink(dotfiles + "/b", dotfiles + "/a");
             std::filesystem::create_symlink(dotfiles + "/a", dotfiles + "/b");
             std::filesystem::create_symlink(dotfiles + "/a", link);
         }, "", "Too many levels of symbolic links"},
        {"link to a device", [&] {
             std::filesystem::create_symlink("/dev/null", link);
         }, "", "its link leads to /dev/null, which is not a regular file"},
        {"link to a FIFO", [&] {
             ASSERT_EQ(::mkfifo((dotfiles + "/fifo").c_str(), 0600), 0);
             std::filesystem::create_symlink(dotfiles + "/fifo", link);
         }, "", "which is not a regular file"},
        {"link to a folder", [&] {
             std::filesystem::create_symlink(dotfiles, link);
         }, "", "which is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(config);
        std::filesystem::remove_all(dotfiles);
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(dotfiles);
        c.make();
        const auto linkText = [&] {
            return std::filesystem::is_symlink(link) ? std::filesystem::read_symlink(link).string()
                                                     : std::string();
        };
        const std::string before = linkText();
        const auto kindBefore = std::filesystem::symlink_status(link).type();
        std::string error;
        const bool written = atomicfile::Write(link, "new", 3, &error);
        EXPECT_EQ(written, !c.written.empty()) << error;
        EXPECT_EQ(std::filesystem::symlink_status(link).type(), kindBefore);
        EXPECT_EQ(linkText(), before);
        if (written) {
            EXPECT_EQ(TempEnvironment::ReadFile(c.written), "new");
            EXPECT_EQ(TempEnvironment::ReadFile(link), "new");
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
        for (const std::string& folder : {config, dotfiles})
            EXPECT_TRUE(TempEnvironment::Names(folder, ".").empty()) << folder;
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A write through a link that fails leaves the linked file as it was, and the leftovers of
// a killed one are looked for where it wrote as well as beside the link.
TEST_F(AtomicFileTest, AFailedWriteThroughALinkKeepsTheLinkedFileAndItsLeftoversAreFound) {
    const std::string config = env_.Path("config"), dotfiles = env_.Path("dotfiles");
    TempEnvironment::WriteFile(dotfiles + "/kalvor.cfg", "old");
    std::filesystem::create_directories(config);
    std::filesystem::create_symlink(dotfiles + "/kalvor.cfg", config + "/options.cfg");
    const std::string big(64 * 1024, 'n');
    std::string error;
    EXPECT_FALSE(TempEnvironment::WithFileSizeLimit(4096, [&] {
        return atomicfile::Write(config + "/options.cfg", big.data(), big.size(), &error);
    }));
    EXPECT_NE(error.find("cannot write " + config + "/options.cfg"), std::string::npos) << error;
    EXPECT_EQ(TempEnvironment::ReadFile(dotfiles + "/kalvor.cfg"), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(config + "/options.cfg"));

    TempEnvironment::WriteFile(dotfiles + "/.kalvor.cfg.12-3.tmp", "x");
    TempEnvironment::WriteFile(config + "/.options.cfg.12-3.tmp", "x");
    EXPECT_EQ(atomicfile::RemoveLeftovers(config, "options.cfg"), 2u);
    EXPECT_EQ(TempEnvironment::Names(dotfiles), std::vector<std::string>{"kalvor.cfg"});
    EXPECT_EQ(TempEnvironment::Names(config), std::vector<std::string>{"options.cfg"});
}

TEST_F(AtomicFileTest, NewFilesGetTheUsualMode) {
    const mode_t old = umask(022);
    ASSERT_TRUE(atomicfile::Write(env_.Path("mode.bin"), "x", 1));
    umask(old);
    struct stat info {};
    ASSERT_EQ(stat(env_.Path("mode.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

}  // namespace
