#include "engine/pages/PageFactory.h"

#include "engine/pages/AudioCodecPage.h"
#include "engine/pages/FirstStepPage.h"
#include "engine/pages/VideoCodecPage.h"

std::unique_ptr<CWizardPage> PageFactory::Make(WizardPageId page, WizardState& state,
                                               IPageDriver& driver) const {
    // The encoders are looked for only once a page lists them, away from the window.
    const bool codecPage = page == WizardPageId::VideoCodec || page == WizardPageId::AudioCodec;
    if (codecPage && !catalogue_.IsComplete() &&
        !driver.RunInBackground(state, catalogue_.CompletionWork())) {
        state.accepted = state.back = 0;
        return nullptr;
    }
    if (page == WizardPageId::VideoCodec)
        return std::make_unique<CVideoCodecPage>(state, catalogue_);
    if (page == WizardPageId::AudioCodec)
        return std::make_unique<CAudioCodecPage>(state, catalogue_);
    return std::make_unique<CFirstStepPage>(state, page, picker_);
}
