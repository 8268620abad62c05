#pragma once

// The dialog in which a job's graph runs: destination, seconds written, percentage, and a
// button that stops the graph while it runs ("Cancel") and closes the dialog after it has
// ended ("Done"). With the state's autoClose at 1 it closes itself at the end.

#include <QDialog>

#include "engine/model/PageDriver.h"
#include "engine/pages/ProgressRun.h"
#include "platform/ui/DialogUnits.h"

inline constexpr int kProgressBar = 238;
inline constexpr int kDestinationText = 240;
inline constexpr int kSavedText = 241;
inline constexpr int kPercentText = 242;
inline constexpr int kHeadingText = 243;  // the first line: what the dialog is doing
inline constexpr char kDoneText[] = "Done";
inline constexpr char kWorkingHeading[] = "Please wait while the file is being created...";
inline constexpr char kFinishedHeading[] = "The file has been created.";
inline constexpr char kStoppedHeading[] = "The file was stopped; what was written is kept.";
inline constexpr char kFailedHeading[] = "The file could not be created.";

class CProgressDialog : public QDialog {
public:
    CProgressDialog(WizardState& state, const ProgressGraph& graph, QWidget* parent = nullptr);

    CProgressRun& Run() { return run_; }
    // Button 1 or Cancel: stops a running graph first; the dialog ends once it has stopped.
    void Press(int button);
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Display(const ProgressView& view);
    void Ended(ProgressOutcome outcome);

    WizardState& state_;
    const DialogUnits units_;
    CProgressRun run_;
    bool started_ = false;
    int pressed_ = 0;  // the button that stopped the graph, to end with once it has stopped
};
