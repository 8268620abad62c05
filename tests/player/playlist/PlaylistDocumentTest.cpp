// Opening and saving playlists must never lose the user's list: a file that cannot be read
// leaves list, current path and recent slots alone, saves write every entry even while the
// filter hides some, Save As asks before replacing a file, and a failed save says so.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/FixedText.h"
#include "player/playlist/DurationProber.h"
#include "player/playlist/MediaEntryLists.h"
#include "player/playlist/PlaylistDocument.h"
#include "player/playlist/PlaylistFilter.h"
#include "player/playlist/XCListCtrl.h"
#include "player/settings/PlayerSettings.h"
#include "support/MediaGenerator.h"
#include "support/MessageRecorder.h"
#include "support/QtApp.h"
#include "support/TempEnvironment.h"

namespace {

class FakeOwner : public IPlaylistFilesOwner {
public:
    std::optional<std::string> openAnswer;
    std::optional<SaveChoice> saveAnswer;
    int recentChanges = 0;
    int probes = 0;
    std::string note;

    std::optional<std::string> AskOpenPath(const std::string&) override { return openAnswer; }
    std::optional<SaveChoice> AskSavePath(const std::string&) override { return saveAnswer; }
    void ClearFilter() override {}
    void ProbeVisibleDurations() override { ++probes; }
    void RecentPlaylistsChanged() override { ++recentChanges; }
    QWidget* DialogOwner() override { return nullptr; }
    void ShowBusyStatus(const std::string&) override {}
    void ShowStatusNote(const std::string& text) override { note = text; }
};

// Whether an opening step loaded its file; a small file answers before the step returns.
bool Loaded(const std::function<void(PlaylistDocument::Done)>& step) {
    std::optional<bool> loaded;
    step([&](bool answer) { loaded = answer; });
    qttest::WaitUntil([&] { return loaded.has_value(); });
    return loaded.value_or(false);
}

class PlaylistDocumentTest : public TempFolderTest {
protected:
    PlaylistDocumentTest() : document_(entries_, settings_, owner_, env_.ConfigHome()) {
        entries_.BindCurrentIndex(&settings_.currentIndex);
        media_ = env_.Path("media/");
        for (const char* name : {"a b.avi", "sub/ü.mp3", "c.ogg"}) {
            ::mkdir((media_ + "sub").c_str(), 0755);
            TempEnvironment::WriteFile(media_ + name, "x");
        }
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const MediaEntry& e : entries_.Snapshot()) paths.push_back(e.path);
        return paths;
    }
    std::vector<std::string> Recent() const {
        std::vector<std::string> recentSlots;
        for (const auto& slot : settings_.recentPlaylists)
            recentSlots.push_back(fixedtext::Read(slot));
        return recentSlots;
    }
    void Add(const std::string& name, double begin, double end) {
        entries_.AddEntry(entries_.Count(), media_ + name, begin, end);
    }

    PlayerSettings settings_ = InstalledSettings();
    MediaEntryLists entries_;
    MessageRecorder boxes_;
    FakeOwner owner_;
    PlaylistDocument document_;
    std::string media_;
};

TEST_F(PlaylistDocumentTest, OpeningResolvesPathsFromThePlaylistsFolderAndSkipsMissingFiles) {
    const std::string list = media_ + "list.m3u";
    TempEnvironment::WriteFile(list, "#EXTM3U\n#EXTE:5\nsub/ü.mp3\nc.ogg\n/nowhere/x.avi\n" +
                                         media_ + "a b.avi\ngone.avi");
    Add("c.ogg", 0, -1);
    entries_.SetCurrentRow(0);
    owner_.openAnswer = list;
    ASSERT_TRUE(Loaded([&](auto done) { document_.OpenPlaylist(done); }));
    EXPECT_EQ(Paths(), (std::vector<std::string>{media_ + "sub/ü.mp3", media_ + "c.ogg",
                                                 media_ + "a b.avi"}));
    EXPECT_EQ(entries_.Entry(0).end, 5.0);
    EXPECT_EQ(settings_.currentIndex, -1);
    EXPECT_EQ(document_.LastDirectory(), media_);
    EXPECT_EQ(document_.CurrentPlaylistPath(), list);
    EXPECT_EQ(Recent()[0], list);
    EXPECT_EQ(owner_.probes, 1);
}

TEST_F(PlaylistDocumentTest, AFileThatIsNoPlaylistLeavesListPathAndRecentSlotsAlone) {
    const std::string good = media_ + "good.pls";
    TempEnvironment::WriteFile(good, "[playlist]\nFile1=c.ogg\n");
    owner_.openAnswer = good;
    ASSERT_TRUE(Loaded([&](auto done) { document_.OpenPlaylist(done); }));

    const std::string fifo = media_ + "fifo.m3u", big = media_ + "big.m3u";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TempEnvironment::WriteFile(big, "#EXTM3U\n");
    ASSERT_EQ(::truncate(big.c_str(), off_t(playlistformat::kMaxFileBytes) + 1), 0);  // sparse
    TempEnvironment::WriteFile(media_ + "empty.m3u", "");
    TempEnvironment::WriteFile(media_ + "text.m3u", "c.ogg\n");
    for (const std::string& bad : {fifo, big, media_ + "empty.m3u", media_ + "text.m3u",
                                   media_ + "absent.pls", media_ + "sub"}) {
        fixedtext::SetPath(settings_.recentPlaylists[3], bad);
        const std::vector<std::string> recent = Recent();
        EXPECT_FALSE(Loaded([&](auto done) { document_.OpenRecentPlaylist(3, done); })) << bad;
        owner_.openAnswer = bad;
        EXPECT_FALSE(Loaded([&](auto done) { document_.OpenPlaylist(done); })) << bad;
        EXPECT_EQ(Paths(), std::vector<std::string>{media_ + "c.ogg"}) << bad;
        EXPECT_EQ(document_.CurrentPlaylistPath(), good) << bad;
        EXPECT_EQ(Recent(), recent) << bad;
    }
    EXPECT_EQ(boxes_.Count(), 0u);
}

// A playlist saved by the player on Windows: CR LF lines, "\" between folders, paths relative
// to the playlist's folder and rooted ones. A name that exists as written is taken as written
// ("\" is an ordinary character in a file name here); only otherwise is "\" a separator.
TEST_F(PlaylistDocumentTest, APlaylistWrittenOnWindowsFindsItsFilesThroughBackslashes) {
    const std::string lists = env_.Path("lists/");
    for (const char* name : {"deep/down/d.mp3", "odd/name.avi", "odd\\name.avi"})
        TempEnvironment::WriteFile(lists + name, "x");
    const std::string rooted = media_.substr(0, media_.size() - 1);  // no final "/"
    std::string backslashed = rooted;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const struct {
        std::string written, found;  // found empty: left out
    } cases[] = {
        {"..\\media\\a b.avi", lists + "../media/a b.avi"},
        {"deep\\down\\d.mp3", lists + "deep/down/d.mp3"},
        {"odd\\name.avi", lists + "odd\\name.avi"},
        {backslashed + "\\sub\\ü.mp3", media_ + "sub/ü.mp3"},
        {"..\\media\\gone.avi", ""},
        {"C:\\Films\\c.ogg", ""},
        {"..\\media\\c.ogg", lists + "../media/c.ogg"},
    };
    std::string m3u = "#EXTM3U\r\n#EXTB:1.500000\r\n#EXTE:60.000000\r\n#EXTINF:60,a b.avi\r\n";
    std::string pls = "[playlist]\r\n";
    std::vector<std::string> found;
    int n = 0;
    for (const auto& c : cases) {
        m3u += c.written + "\r\n";
        pls += "File" + std::to_string(++n) + "=" + c.written + "\r\n";
        if (n == 1) pls += "B1=1.500000\r\nE1=60.000000\r\n";
        if (!c.found.empty()) found.push_back(c.found);
    }
    pls += "NumberOfEntries=" + std::to_string(n) + "\r\nVersion=2\r\n";
    for (const auto& [name, text] : {std::pair{"win.m3u", m3u}, std::pair{"win.pls", pls}}) {
        TempEnvironment::WriteFile(lists + name, text);
        ASSERT_TRUE(Loaded([&](auto done) { document_.OpenPlaylistFile(lists + name, done); }));
        for (const std::string& path : Paths())
            EXPECT_TRUE(TempEnvironment::Exists(path)) << name << " " << path;
        EXPECT_EQ(Paths(), found) << name;
        ASSERT_EQ(entries_.Count(), int(found.size())) << name;
        EXPECT_EQ(entries_.Entry(0).begin, 1.5) << name;
        EXPECT_EQ(entries_.Entry(0).end, 60.0) << name;
        EXPECT_EQ(entries_.ColumnText(0, 0), "a b.avi") << name;
        EXPECT_EQ(entries_.ColumnText(2, 0), "odd\\name.avi") << name;
        EXPECT_EQ(entries_.ColumnText(3, 0), "ü.mp3") << name;
        EXPECT_EQ(owner_.note, "") << name;
    }
}

// A playlist the user opens that gives no entry says why in the status line, whether the
// list stays as it was (no playlist) or is emptied (a playlist of nothing that can be found).
TEST_F(PlaylistDocumentTest, APlaylistThatGivesNoEntrySaysWhyInTheStatusLine) {
    const std::string fifo = media_ + "fifo.m3u";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* text;  // nullptr: no such file
        bool loaded;
        std::string note;
    } cases[] = {
        {"plain.m3u", "a b.avi\r\nc.ogg\r\n", false,
         "The playlist \"plain.m3u\" holds no \"#EXTM3U\" header; Kalvor reads only M3U "
         "playlists that begin with one."},
        {"unix.M3U", "# made elsewhere\nc.ogg\n", false,
         "The playlist \"unix.M3U\" holds no \"#EXTM3U\" header; Kalvor reads only M3U "
         "playlists that begin with one."},
        {"keys.pls", "File1=c.ogg\r\n", false,
         "The playlist \"keys.pls\" does not begin with \"[playlist]\"; Kalvor reads only PLS "
         "playlists that begin with it."},
        {"notes.txt", "c.ogg\n", false,
         "\"notes.txt\" is no playlist: it begins with neither \"#EXTM3U\" nor \"[playlist]\"."},
        {"empty.m3u", "", false, "The playlist \"empty.m3u\" is empty."},
        {"absent.pls", nullptr, false, "The playlist \"absent.pls\" cannot be found."},
        {"fifo.m3u", nullptr, false,
         "The playlist \"fifo.m3u\" cannot be read (not a regular file)."},
        {"header.m3u", "#EXTM3U\r\n", true, "The playlist \"header.m3u\" holds no entries."},
        {"gone.m3u", "#EXTM3U\r\n/nowhere/x.avi\r\n", true,
         "The file that the playlist \"gone.m3u\" names cannot be found."},
        {"gone.pls", "[playlist]\r\nFile1=gone.avi\r\nFile2=..\\gone.avi\r\nFile3=/x.avi\r\n", true,
         "None of the 3 files that the playlist \"gone.pls\" names can be found."},
        {"good.m3u", "#EXTM3U\r\nc.ogg\r\ngone.avi\r\n", true, ""},
    };
    for (const auto& c : cases) {
        if (c.text) TempEnvironment::WriteFile(media_ + c.name, c.text);
        entries_.ClearEntries();
        Add("a b.avi", 0, -1);
        owner_.note = "an earlier note";
        owner_.openAnswer = media_ + c.name;
        EXPECT_EQ(Loaded([&](auto done) { document_.OpenPlaylist(done); }), c.loaded) << c.name;
        EXPECT_EQ(owner_.note, c.note) << c.name;
        const std::vector<std::string> kept = {media_ + "a b.avi"}, none, good = {media_ + "c.ogg"};
        EXPECT_EQ(Paths(), !c.loaded ? kept : c.note.empty() ? good : none) << c.name;
    }
    // internal.pls at start-up is no playlist the user opened: the line stays quiet.
    settings_.autoLoadLastPlaylist = 1;
    TempEnvironment::WriteFile(document_.InternalPlaylistPath(), "[playlist]\r\nFile1=/x.avi\r\n");
    owner_.note = "";
    EXPECT_TRUE(Loaded([&](auto done) {
        document_.LoadInternalPlaylist(-1, [done](bool loaded, int32_t) { done(loaded); });
    }));
    EXPECT_EQ(owner_.note, "");
}

TEST_F(PlaylistDocumentTest, SavesWriteEveryMasterEntryWhileFilteredAndReadBackTheSame) {
    Add("a b.avi", 0, -1);
    Add("sub/ü.mp3", 0, -1);
    Add("c.ogg", 0, -1);
    TempEnvironment::WriteFile(media_ + "two\nlines.avi", "x");  // a name a file may have
    Add("two\nlines.avi", 0, 12);
    playlistfilter::ApplyText(entries_, "ü");
    entries_.SetBegin(0, 1.25);  // a range set while filtering
    entries_.SetEnd(0, 30.0);
    const std::vector<MediaEntry> all = {{media_ + "a b.avi", 0, -1},
                                         {media_ + "sub/ü.mp3", 1.25, 30.0},
                                         {media_ + "c.ogg", 0, -1},
                                         {media_ + "two\nlines.avi", 0, 12}};
    for (const char* name : {"out.M3U", "out.pls"}) {
        ASSERT_TRUE(document_.SavePlaylist(media_ + name)) << name;
        MediaEntryLists loaded;
        PlaylistDocument reader(loaded, settings_, owner_, env_.ConfigHome());
        ASSERT_TRUE(Loaded([&](auto done) { reader.LoadPlaylist(media_ + name, done); })) << name;
        EXPECT_EQ(loaded.Snapshot(), all) << name;
    }
    EXPECT_TRUE(entries_.FilterActive());
    EXPECT_FALSE(document_.SavePlaylist(media_ + "noextension"));  // nothing is written
    EXPECT_FALSE(TempEnvironment::Exists(media_ + "noextension"));
}

TEST_F(PlaylistDocumentTest, SaveAsKeepsATypedPlaylistExtensionAndAsksBeforeReplacing) {
    Add("c.ogg", 0, 61.5);
    using K = playlistformat::Kind;
    const struct {
        const char* chosen;
        K filter;
        const char* written;
        K kind;
        bool exists;
        MessageAnswer answer;
        bool saved;
    } cases[] = {
        {"list", K::Pls, "list.pls", K::Pls, false, MessageAnswer::Yes, true},
        {"LIST.PLS", K::Pls, "LIST.PLS", K::Pls, false, MessageAnswer::Yes, true},
        {"mylist.m3u", K::Pls, "mylist.m3u", K::M3u, false, MessageAnswer::Yes, true},
        {"x.pls", K::M3u, "x.pls", K::Pls, false, MessageAnswer::Yes, true},
        {"x.txt", K::M3u, "x.txt.m3u", K::M3u, false, MessageAnswer::Yes, true},
        {"old.m3u", K::M3u, "old.m3u", K::M3u, true, MessageAnswer::No, false},
        {"old", K::M3u, "old.m3u", K::M3u, true, MessageAnswer::Yes, true},
    };
    for (const auto& c : cases) {
        const std::string written = media_ + c.written;
        if (c.exists) TempEnvironment::WriteFile(written, "keep");
        boxes_.shown.clear();
        boxes_.questionAnswer = c.answer;
        owner_.saveAnswer = IPlaylistFilesOwner::SaveChoice{media_ + c.chosen, c.filter};
        const std::string before = document_.CurrentPlaylistPath();
        EXPECT_EQ(document_.SavePlaylistAs(), c.saved) << c.chosen;
        EXPECT_EQ(boxes_.Count(), c.exists ? 1u : 0u) << c.chosen;
        EXPECT_EQ(document_.CurrentPlaylistPath(), c.saved ? written : before) << c.chosen;
        const std::string text = TempEnvironment::ReadFile(written);
        EXPECT_EQ(text.starts_with(c.kind == K::Pls ? "[playlist]\r\n" : "#EXTM3U\r\n"), c.saved)
            << c.chosen << ": " << text;
    }
    EXPECT_FALSE(TempEnvironment::Exists(media_ + "mylist.m3u.pls"));
    // Save goes to the current file; one with another extension goes through Save As.
    owner_.saveAnswer = IPlaylistFilesOwner::SaveChoice{media_ + "y", K::Pls};
    EXPECT_TRUE(document_.SavePlaylist(media_ + "z.txt"));
    EXPECT_TRUE(TempEnvironment::Exists(media_ + "y.pls"));
    EXPECT_FALSE(TempEnvironment::Exists(media_ + "z.txt"));
}

TEST_F(PlaylistDocumentTest, AFailedSaveIsShownExceptAtExitAndInternalPlsComesBack) {
    Add("c.ogg", 0, 42.0);
    owner_.saveAnswer =
        IPlaylistFilesOwner::SaveChoice{media_ + "missing/l.pls", playlistformat::Kind::Pls};
    EXPECT_FALSE(document_.SavePlaylistAs());
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_NE(boxes_.Texts()[0].find("could not be saved as " + media_ + "missing/l.pls"),
              std::string::npos);
    EXPECT_EQ(document_.CurrentPlaylistPath(), "");
    EXPECT_EQ(Recent(), std::vector<std::string>(4));

    // At exit: internal.pls in the user config folder, made on demand; a failure is silent.
    settings_.autoLoadLastPlaylist = 1;
    ASSERT_TRUE(document_.SaveInternalPlaylist());
    EXPECT_EQ(document_.InternalPlaylistPath(), env_.ConfigHome() + "/internal.pls");
    MediaEntryLists restored;
    PlaylistDocument next(restored, settings_, owner_, env_.ConfigHome());
    ASSERT_TRUE(Loaded([&](auto done) {
        next.LoadInternalPlaylist(-1, [done](bool loaded, int32_t) { done(loaded); });
    }));
    EXPECT_EQ(restored.Snapshot(), entries_.Snapshot());
    EXPECT_EQ(next.CurrentPlaylistPath(), "");
    PlaylistDocument blocked(entries_, settings_, owner_, media_ + "c.ogg");  // not a folder
    EXPECT_FALSE(blocked.SaveInternalPlaylist());
    EXPECT_EQ(boxes_.Count(), 1u);
    settings_.autoLoadLastPlaylist = 0;
    EXPECT_FALSE(Loaded([&](auto done) {
        next.LoadInternalPlaylist(-1, [done](bool loaded, int32_t) { done(loaded); });
    }));
}

// internal.pls linked into a dotfiles folder: the exit's save lands in the linked file and
// the link stays.
TEST_F(PlaylistDocumentTest, ALinkedInternalPlaylistKeepsItsLinkAndTheLinkedFileGetsTheSave) {
    settings_.autoLoadLastPlaylist = 1;
    const std::string dotfiles = env_.Path("dotfiles/kalvor.pls");
    TempEnvironment::WriteFile(dotfiles, "[playlist]\r\nFile1=" + media_ + "c.ogg\r\n");
    std::filesystem::create_symlink(dotfiles, document_.InternalPlaylistPath());
    Add("a b.avi", 0, 42.0);
    std::string error;
    ASSERT_TRUE(document_.SaveInternalPlaylist(&error)) << error;
    EXPECT_EQ(std::filesystem::read_symlink(document_.InternalPlaylistPath()), dotfiles);
    MediaEntryLists restored;
    PlaylistDocument next(restored, settings_, owner_, env_.ConfigHome());
    ASSERT_TRUE(Loaded([&](auto done) { next.LoadPlaylist(dotfiles, done); }));
    EXPECT_EQ(restored.Snapshot(), entries_.Snapshot());
}

// A save while lengths are still being probed must not tell the next reader "no length".
TEST_F(PlaylistDocumentTest, ASaveWhileProbesRunWritesThemUnprobedSoTheyGetTheirLengthsLater) {
    const std::string two = media_ + "two.wav", three = media_ + "three.wav";
    ASSERT_TRUE(media::MakeWav(two, {.seconds = 2.0}));
    ASSERT_TRUE(media::MakeWav(three, {.seconds = 3.0}));
    for (const std::string& path : {two, three, two})
        entries_.AddEntry(entries_.Count(), path, 0.0, MediaEntry::kEndUnprobed);
    const std::string list = media_ + "list.pls";
    owner_.saveAnswer = IPlaylistFilesOwner::SaveChoice{list, playlistformat::Kind::Pls};
    {
        DurationProber prober(entries_);
        prober.ProbeRows(0, 3);  // nothing answers before the save: the loop does not run
        ASSERT_TRUE(document_.SaveCurrentPlaylist());
        ASSERT_TRUE(qttest::WaitUntil([&] { return prober.Pending() == 0; }, 30000));
    }
    EXPECT_EQ(TempEnvironment::ReadFile(list).find("E1="), std::string::npos);

    MediaEntryLists reloaded;
    PlaylistDocument next(reloaded, settings_, owner_, env_.ConfigHome());
    ASSERT_TRUE(Loaded([&](auto done) { next.LoadPlaylist(list, done); }));
    DurationProber prober(reloaded);
    prober.ProbeRows(0, 3);
    ASSERT_TRUE(qttest::WaitUntil([&] { return prober.Pending() == 0; }, 30000));
    const double lengths[] = {2.0, 3.0, 2.0};
    for (int row = 0; row < 3; ++row) EXPECT_NEAR(reloaded.Entry(row).end, lengths[row], 0.05);
}

// A playlist of a million entries is read on a worker: the window's loop goes on (a ping
// posted as the load starts is answered while it is still under way), rows added meanwhile
// stay behind the file's, and a list emptied meanwhile keeps the file out. Entries past the
// million are left out, and the user is told.
TEST_F(PlaylistDocumentTest, AMillionEntryPlaylistLoadsWhileTheWindowAnswersPings) {
    XCListCtrl list;
    list.SetOwner(kPlaylistMode, nullptr);
    list.resize(300, 200);
    list.show();
    MediaEntryLists& rows = list.Entries();
    PlaylistDocument document(rows, settings_, owner_, env_.ConfigHome());
    document.SetExistsFunction([](const std::string&) { return true; });
    constexpr int kEntries = 1000000;
    std::string text = "#EXTM3U\n";
    for (int i = 0; i < kEntries + 500; ++i) text += "/m/" + std::to_string(i) + ".avi\n";
    const std::string path = media_ + "million.m3u";
    TempEnvironment::WriteFile(path, text);
    text = std::string();

    std::optional<bool> loaded;
    std::vector<std::string> order;
    document.OpenPlaylistFile(path, [&](bool answer) {
        loaded = answer;
        order.push_back("loaded");
    });
    ASSERT_TRUE(document.Loading());
    rows.AddEntry(0, "/m/added.avi", 0.0, -1.0);
    QTimer::singleShot(0, [&] { order.push_back("ping"); });
    ASSERT_TRUE(qttest::WaitUntil([&] { return loaded.has_value(); }, 60000));
    EXPECT_EQ(order, (std::vector<std::string>{"ping", "loaded"}));
    EXPECT_TRUE(*loaded);
    ASSERT_EQ(rows.Count(), kEntries + 1);
    EXPECT_EQ(rows.Entry(0).path, "/m/0.avi");
    EXPECT_EQ(rows.Entry(kEntries).path, "/m/added.avi");
    EXPECT_EQ(rows.Entry(kEntries - 1).path, "/m/999999.avi");
    EXPECT_EQ(document.CurrentPlaylistPath(), path);
    EXPECT_EQ(Recent()[0], path);
    EXPECT_EQ(boxes_.Texts(), (std::vector<std::string>{"The playlist " + path +
                                                        " holds more than 1000000 entries; only "
                                                        "its first 1000000 were loaded."}));

    loaded.reset();
    document.LoadPlaylist(path, [&](bool answer) { loaded = answer; });
    rows.ClearEntries();  // Remove All while it is read: the file stays out
    ASSERT_TRUE(qttest::WaitUntil([&] { return loaded.has_value(); }, 60000));
    EXPECT_FALSE(*loaded);
    EXPECT_EQ(rows.Count(), 0);
}

// The exit's save while a large internal.pls is still being read: the exit's wait takes its
// rows in (in front of a row added meanwhile); a file still unread then is kept as it was,
// with the reason; a list the user emptied or replaced by another file since is saved.
TEST_F(PlaylistDocumentTest, TheExitNeverSavesAnInternalPlaylistStillBeingReadOverItself) {
    using namespace std::chrono_literals;
    settings_.autoLoadLastPlaylist = 1;
    constexpr int kRows = 20000;  // well past what is read in place
    std::string text = "[playlist]\r\n";
    for (int i = 1; i <= kRows; ++i)
        text += "File" + std::to_string(i) + "=/m/" + std::to_string(i) + ".avi\r\n";
    text += "NumberOfEntries=" + std::to_string(kRows) + "\r\nVersion=2\r\n";
    const std::string internal = env_.ConfigHome() + "/internal.pls";
    const std::string other = media_ + "other.pls";
    TempEnvironment::WriteFile(other, "[playlist]\r\nFile1=/o/other.avi\r\n");
    const auto savedPaths = [&] {
        std::vector<std::string> paths;
        const auto loaded = playlistfile::Load(internal, [](const std::string&) { return true; });
        for (const MediaEntry& entry : loaded.value_or(std::vector<MediaEntry>{}))
            paths.push_back(entry.path);
        return paths;
    };
    std::vector<std::string> whole;
    for (int i = 1; i <= kRows; ++i) whole.push_back("/m/" + std::to_string(i) + ".avi");
    std::vector<std::string> wholeAndAdded = whole;
    wholeAndAdded.push_back("/m/added.avi");

    enum class Meanwhile { Add, Empty, OpenOther };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        bool readable;  // the file's rows can be read during the exit's wait
        bool finished;  // no load is left after the wait
        bool saved;
        std::vector<std::string> savedRows;  // what internal.pls holds after the save
    } cases[] = {
        {"read during the wait", Meanwhile::Add, true, true, true, wholeAndAdded},
        {"still being read", Meanwhile::Add, false, false, false, whole},
        {"emptied by the user", Meanwhile::Empty, false, false, true, {"/m/added.avi"}},
        {"another file opened", Meanwhile::OpenOther, false, true, true, {"/o/other.avi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment::WriteFile(internal, text);
        // The rows of internal.pls are held back until the gate opens; the other file's are not.
        struct Gate {
            std::mutex mutex;
            std::condition_variable opened;
            bool open = false;
            void Open() {
                const std::lock_guard lock(mutex);
                open = true;
                opened.notify_all();
            }
        };
        const auto gate = std::make_shared<Gate>();
        if (c.readable) gate->Open();
        MediaEntryLists rows;
        PlaylistDocument document(rows, settings_, owner_, env_.ConfigHome());
        const struct Opener {
            std::shared_ptr<Gate> gate;
            ~Opener() { gate->Open(); }  // before the document waits for its thread
        } opener{gate};
        document.SetExistsFunction([gate](const std::string& path) {
            std::unique_lock lock(gate->mutex);
            if (path.starts_with("/m/")) gate->opened.wait(lock, [&] { return gate->open; });
            return true;
        });
        std::optional<bool> loaded;
        document.LoadInternalPlaylist(-1, [&](bool answer, int32_t) { loaded = answer; });
        ASSERT_TRUE(document.Loading());
        switch (c.meanwhile) {
        case Meanwhile::Add: break;
        case Meanwhile::Empty: rows.ClearEntries(); break;
        case Meanwhile::OpenOther:
            ASSERT_TRUE(Loaded([&](auto done) { document.OpenPlaylistFile(other, done); }));
            break;
        }
        if (c.meanwhile != Meanwhile::OpenOther) rows.AddEntry(rows.Count(), "/m/added.avi", 0, -1);

        EXPECT_EQ(document.FinishLoading(c.readable ? 10min : 0ms), c.finished);
        EXPECT_EQ(loaded.has_value(), c.readable);  // answered within the wait, no loop run
        std::string error;
        EXPECT_EQ(document.SaveInternalPlaylist(&error), c.saved) << error;
        EXPECT_EQ(savedPaths(), c.savedRows);
        if (!c.saved) {
            EXPECT_EQ(TempEnvironment::ReadFile(internal), text);
            EXPECT_EQ(error, internal + " is still being read, so it is kept as it was");
            // Read in the end, the list is whole and saved as usual.
            gate->Open();
            ASSERT_TRUE(qttest::WaitUntil([&] { return loaded.has_value(); }, 60000));
            EXPECT_TRUE(document.SaveInternalPlaylist(&error)) << error;
            EXPECT_EQ(savedPaths(), wholeAndAdded);
        }
    }
    EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(PlaylistDocumentTest, RecentSlotsMoveTheOpenedPlaylistToTheFrontOnce) {
    // "./" steps make a path to a real file that is too long for a slot.
    std::string tooLong = media_;
    while (tooLong.size() < 1200) tooLong += "./";
    tooLong += "1.pls";
    const struct {
        std::string opened;
        std::vector<std::string> recentSlots;
    } steps[] = {
        {"1.pls", {"1.pls", "", "", ""}},
        {"2.pls", {"2.pls", "1.pls", "", ""}},
        {"3.pls", {"3.pls", "2.pls", "1.pls", ""}},
        {"2.pls", {"2.pls", "3.pls", "1.pls", ""}},
        {"4.pls", {"4.pls", "2.pls", "3.pls", "1.pls"}},
        {"1.pls", {"1.pls", "4.pls", "2.pls", "3.pls"}},
        {"5.pls", {"5.pls", "1.pls", "4.pls", "2.pls"}},
        {"5.PLS", {"5.PLS", "5.pls", "1.pls", "4.pls"}},
        {tooLong, {"5.PLS", "5.pls", "1.pls", "4.pls"}},
    };
    for (const auto& step : steps) {
        const std::string path = step.opened.starts_with("/") ? step.opened : media_ + step.opened;
        TempEnvironment::WriteFile(path, "[playlist]\n");
        owner_.openAnswer = path;
        ASSERT_TRUE(Loaded([&](auto done) { document_.OpenPlaylist(done); })) << step.opened;
        std::vector<std::string> expected;
        for (const std::string& slot : step.recentSlots)
            expected.push_back(slot.empty() ? "" : media_ + slot);
        EXPECT_EQ(Recent(), expected) << step.opened;
    }
    fixedtext::SetPath(settings_.recentPlaylists[2], media_ + "2.pls");
    ASSERT_TRUE(Loaded([&](auto done) { document_.OpenRecentPlaylist(2, done); }));
    EXPECT_EQ(Recent()[0], media_ + "2.pls");
    EXPECT_EQ(document_.CurrentPlaylistPath(), media_ + "2.pls");
}

}  // namespace
