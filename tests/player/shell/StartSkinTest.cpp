// A skin package the user chose that cannot be used never keeps the player from starting:
// the installed default skin stands in, the user is told which skin and why, and the
// settings keep the choice, so a mended package is taken at the next start. Only when the
// default cannot stand in either does the start end, and then with 1.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/system/FixedText.h"
#include "player/settings/SettingsFile.h"
#include "player/shell/KalvorParent.h"
#include "player/skin/SkinResources.h"
#include "player/skin/SkinUnpacker.h"
#include "support/MessageRecorder.h"
#include "support/PlayerInstall.h"
#include "support/QtApp.h"
#include "support/TempEnvironment.h"
#include "support/ZipArchive.h"

namespace {

const std::string kDefaultPackage = std::string(KALVOR_PROGRAM_DIR) + "/skins/Default.krs";

// The default skin with its entries changed by change, written to path.
void WriteChangedSkin(const std::string& path, const std::function<void(ZipEntries&)>& change) {
    ZipEntries entries;
    ASSERT_TRUE(ReadZipArchive(kDefaultPackage, entries));
    change(entries);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(WriteZipArchive(path, entries));
}

void WriteNarrowSkin(const std::string& path) {
    WriteChangedSkin(path, [](ZipEntries& entries) {
        for (auto& [name, bytes] : entries) {
            if (name != "main.bmp") continue;
            QImage narrow(3, 120, QImage::Format_RGB888);
            narrow.fill(Qt::darkGray);
            QByteArray written;
            QBuffer buffer(&written);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(narrow.save(&buffer, "BMP"));
            bytes = written.toStdString();
        }
    });
}

void WriteSkinWithoutDescription(const std::string& path) {
    WriteChangedSkin(path, [](ZipEntries& entries) {
        std::erase_if(entries, [](const auto& entry) { return entry.first == "skin.ini"; });
    });
}

void WriteNoise(const std::string& path) {
    std::string noise(8192, '\0');
    uint32_t state = 77;
    for (char& byte : noise) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    TempEnvironment::WriteFile(path, noise);
}

class StartSkinTest : public TempFolderTest {
protected:
    PlayerFolders Folders() const { return InstalledFolders(env_); }
    std::string UsersPackage(const std::string& name) const {
        return Folders().appData + "/skins/" + name + ".krs";
    }
    std::string ProgramDefault() const { return env_.Path("program/skins/Default.krs"); }

    // Installs the player with skinName chosen and starts it; once started, the skin it
    // shows is kept in shownSkin and the player is closed. The start's exit code.
    int Start(const std::string& skinName, std::string* shownSkin = nullptr) {
        sink_.shown.clear();
        std::filesystem::remove_all(Folders().userConfig);
        PlayerSettings installed = InstalledSettings();
        fixedtext::SetPath(installed.skinName, skinName);
        InstallPlayer(env_, installed);
        if (spoil_) spoil_();
        CKalvorParent parent(Folders());
        CKalvorDlg& dlg = parent.MainDialog();
        QTimer::singleShot(0, &dlg, [&] {
            if (dlg.IsBusy()) return;  // the start failed and is ending by itself
            if (shownSkin) *shownSkin = dlg.Skin().Loaded() ? dlg.SkinPath() : "nothing loaded";
            dlg.close();
        });
        return parent.DoModal();
    }

    // The skin name in the options.cfg the run saved; empty when nothing was saved.
    std::string SavedSkinName() const {
        PlayerSettings saved;
        if (LoadSettings(Folders().userConfig, "/nonexistent", saved).source != SettingsSource::User)
            return {};
        return fixedtext::Read(saved.skinName);
    }

    MessageRecorder sink_;
    std::function<void()> spoil_;  // run after each installation
};

TEST_F(StartSkinTest, AUserSkinThatCannotBeUsedGivesWayToTheDefaultAndStaysChosen) {
    const struct {
        const char* name;
        void (*write)(const std::string&);
        std::string reason;
    } cases[] = {
        {"Narrow", WriteNarrowSkin, kSkinBmpErrorText},
        {"Bare", WriteSkinWithoutDescription, kSkinIniMissingText},
        {"Noise", WriteNoise, SkinUnpacker::kNotAnArchive},
        // Not the package itself: never passed over in silence for another skin.
        {"Folder",
         [](const std::string& path) { std::filesystem::create_directories(path); },
         "not a regular file"},
        {"Fifo",
         [](const std::string& path) {
             std::filesystem::create_directories(std::filesystem::path(path).parent_path());
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(UsersPackage(c.name));
        std::string shown;
        EXPECT_EQ(Start(c.name, &shown), 0);
        EXPECT_EQ(shown, ProgramDefault());
        ASSERT_EQ(sink_.shown.size(), 1u);
        EXPECT_EQ(sink_.shown[0].icon, MessageIcon::Warning);
        EXPECT_EQ(sink_.shown[0].text,
                  SkinFallbackMessage(SkinUnpacker::FailureMessage(UsersPackage(c.name), c.reason), c.name));
        EXPECT_NE(sink_.shown[0].text.find("the skin " + std::string(c.name) + ","), std::string::npos);
        EXPECT_EQ(SavedSkinName(), c.name);
    }

    // Mended, the chosen package is what the next start shows, without a word.
    std::filesystem::copy_file(kDefaultPackage, UsersPackage("Narrow"),
                               std::filesystem::copy_options::overwrite_existing);
    std::string shown;
    EXPECT_EQ(Start("Narrow", &shown), 0);
    EXPECT_EQ(shown, UsersPackage("Narrow"));
    EXPECT_TRUE(sink_.shown.empty());
    EXPECT_EQ(SavedSkinName(), "Narrow");
}

TEST_F(StartSkinTest, WhenTheDefaultCannotStandInTheStartSaysWhyAndEndsWithOne) {
    WriteNarrowSkin(UsersPackage("Narrow"));
    const std::string narrowRefused =
        SkinUnpacker::FailureMessage(UsersPackage("Narrow"), kSkinBmpErrorText);
    const std::string defaultRefused =
        SkinUnpacker::FailureMessage(ProgramDefault(), SkinUnpacker::kNotAnArchive);
    const struct {
        const char* what;
        const char* chosen;
        std::function<void()> spoil;  // run after the installation
        std::string said;
    } cases[] = {
        {"the default is broken too", "Narrow", [&] { WriteNoise(ProgramDefault()); },
         narrowRefused + "\n" + defaultRefused},
        {"the default is what was chosen", "Default", [&] { WriteNoise(ProgramDefault()); },
         defaultRefused},
        {"there is no default", "Narrow", [&] { std::filesystem::remove(ProgramDefault()); },
         narrowRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spoil_ = c.spoil;
        std::string shown = "not started";
        EXPECT_EQ(Start(c.chosen, &shown), 1);
        EXPECT_EQ(shown, "not started");
        ASSERT_EQ(sink_.shown.size(), 1u);
        EXPECT_EQ(sink_.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(sink_.shown[0].text, c.said);
        EXPECT_EQ(SavedSkinName(), "");
    }
}

}  // namespace
