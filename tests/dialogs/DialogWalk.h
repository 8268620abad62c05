#pragma once

// A walk over dialog pages: each page's layout faults under the page's name, and, with
// KALVOR_DIALOG_GRABS naming a folder, a picture of each page saved there.

#include <string>
#include <vector>

#include "dialogs/LayoutCheck.h"

class QWidget;
class TempEnvironment;

// The resolution the program runs at (KALVOR_TEST_DPI, 96 when unset).
std::string WalkDpi();
// The application font's size in points (KALVOR_TEST_PT); 0 keeps the platform's.
int WalkPoints();

class Walk {
public:
    // Shows the window first (views lay out their rows only then) unless it is shown or
    // must stay hidden, as a dialog whose showing starts its work.
    void Page(QWidget& window, const std::string& name,
              const std::vector<PaintedText>& painted = {}, bool show = true);
    // A fault found by a page's own check, under the page's name.
    void Fault(const std::string& page, const std::string& fault) {
        faults_.push_back(page + ": " + fault);
    }
    // Forgets the faults of page whose text holds part: what the page's test cannot set.
    void Forget(const std::string& page, const std::string& part);
    const std::vector<std::string>& Faults() const { return faults_; }
    int Pages() const { return pages_; }

private:
    std::vector<std::string> faults_;
    int pages_ = 0;
};

// Every page of the player's dialogs: options (with a long hot key), file types, effect
// controls, media information (with a graph's stages), play range, playlist (with its menus),
// wizard, logo placement, a file dialog, About, the video window's menu, and the texts of the
// main window's skinned surface.
void WalkPlayerDialogs(Walk& walk, const TempEnvironment& env);
// Every page of korc: the first-step pages (with their disabled controls), the codec
// pages, an encoder's settings, the progress dialog.
void WalkKorcDialogs(Walk& walk);
