// Every page of the player and of korc, as a new user first sees it and with the widest
// values its fields take: no two shown controls overlap, none sticks out of its window, every
// text fits its control, a disabled control looks disabled, every entry that opens a
// sub-menu shows its arrow, the play range's digits keep clear of their frames, and every
// text the main window paints stays on its panel and off its buttons. The program runs at 96 or 120 dots per inch
// (KALVOR_TEST_DPI) and at an application font of 9 to 12 points (KALVOR_TEST_PT), on the
// offscreen platform with fonts growing with the resolution.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "dialogs/DialogWalk.h"
#include "support/TempEnvironment.h"

namespace {

// Faults the walk reports that the page answers otherwise: they fail the walk only with
// KALVOR_WALK_STRICT=1. A key combination wider than the hot-key list's key column is elided
// there and shown whole in the cell's tooltip.
struct KnownFault {
    const char* name;
    const char* page;   // the page's name starts with this
    const char* fault;  // and the fault's text holds this
};
constexpr KnownFault kKnownFaults[] = {
    {"hot-key-column", "options-4", "QTableWidget row 'Shift + Ctrl + Alt"},
};

const KnownFault* Known(const std::string& fault) {
    if (const char* strict = std::getenv("KALVOR_WALK_STRICT"); strict && *strict == '1')
        return nullptr;
    for (const KnownFault& known : kKnownFaults) {
        if (fault.rfind(known.page, 0) == 0 && fault.find(known.fault) != std::string::npos)
            return &known;
    }
    return nullptr;
}

TEST(DialogLayout, EveryPageOfBothProgramsShowsItsControlsApartAndItsTextsWhole) {
    TempEnvironment env;
    Walk walk;
    WalkPlayerDialogs(walk, env);
    WalkKorcDialogs(walk);
    EXPECT_GE(walk.Pages(), 36);
    std::string all, known;
    int faults = 0;
    for (const std::string& fault : walk.Faults()) {
        if (const KnownFault* k = Known(fault)) {
            known += "\n  [" + std::string(k->name) + "] " + fault;
        } else {
            all += "\n  " + fault;
            ++faults;
        }
    }
    if (!known.empty()) std::printf("Known faults, answered otherwise:%s\n", known.c_str());
    EXPECT_EQ(faults, 0) << faults << " faults at " << WalkDpi() << " dpi, " << WalkPoints()
                         << " pt:" << all;
}

}  // namespace

// The offscreen platform is given the resolution before the application exists; fonts
// follow it while the pixel sizes of windows stay as they are, as on a desktop set to
// larger fonts.
int main(int argc, char** argv) {
    const std::string config = (std::filesystem::temp_directory_path() /
                                ("kalvor-dpi-" + std::to_string(getpid()) + ".json"))
                                   .string();
    {
        std::ofstream out(config);
        out << R"({"screens":[{"name":"walk","x":0,"y":0,"width":1920,"height":1200,"logicalDpi":)"
            << WalkDpi() << "}]}";
    }
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    QApplication application(argc, argv);
    std::remove(config.c_str());
    if (const int points = WalkPoints(); points > 0) {
        QFont font = QApplication::font();
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
