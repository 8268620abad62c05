#include "engine/pages/DialogPageDriver.h"

#include <memory>

#include "engine/pages/ProgressDialog.h"
#include "engine/pages/WaitDialog.h"
#include "engine/pages/WizardPage.h"
#include "platform/ui/EncoderPropertyDialog.h"
#include "platform/ui/OwnerWindow.h"

PageResult CDialogPageDriver::ShowPage(WizardPageId page, WizardState& state) {
    std::unique_ptr<CWizardPage> dialog = pages_.Make(page, state, *this);
    if (!dialog) return PageResult::Cancelled;
    ownerwindow::MakeTransientFor(dialog.get(), state.ownerWindow);
    dialog->exec();
    return PageResultOf(state.accepted, state.back);
}

ProgressOutcome CDialogPageDriver::RunProgress(WizardState& state, const ProgressGraph& graph) {
    CProgressDialog dialog(state, graph);
    ownerwindow::MakeTransientFor(&dialog, state.ownerWindow);
    dialog.exec();
    // A dialog closed before its graph ended counts as the user's stop.
    return dialog.Run().Outcome().value_or(ProgressOutcome::Stopped);
}

bool CDialogPageDriver::RunInBackground(WizardState& state, const BackgroundWork& work) {
    return RunWithWaitDialog(work, state.ownerWindow);
}

void CDialogPageDriver::ConfigureEncoder(WizardState& state, GstElement* encoder) {
    // Its OK or Cancel is the user's: the job runs with the settings the encoder has then.
    ShowEncoderConfiguration(encoder, state.ownerWindow);
}
