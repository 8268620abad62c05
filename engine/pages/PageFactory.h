#pragma once

// Makes the page a driver shows, the same way for every driver: the encoders are looked for
// (on the driver's background thread) before the first page that lists them.

#include <memory>

#include "engine/encoders/CodecCatalogue.h"
#include "engine/model/PageDriver.h"

class CWizardPage;
class IFolderPicker;

class PageFactory {
public:
    PageFactory(const CodecCatalogue& catalogue, IFolderPicker& picker)
        : catalogue_(catalogue), picker_(picker) {}

    // The page over the state; null when the user stopped the search for encoders, and the
    // state then says the page was cancelled.
    std::unique_ptr<CWizardPage> Make(WizardPageId page, WizardState& state,
                                      IPageDriver& driver) const;

private:
    const CodecCatalogue& catalogue_;
    IFolderPicker& picker_;
};
