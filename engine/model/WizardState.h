#pragma once

// The state of one korc run: the job as loaded, and the three parts others share, each read
// by those who need it. The pages write their choices, the probes the source's facts, the
// progress dialog the run's status; a function that needs one part takes only that part.

#include <cstdint>
#include <string>
#include <vector>

#include "common/JobFile.h"
#include "engine/model/PageChoices.h"
#include "engine/model/RunStatus.h"
#include "engine/model/SourceFacts.h"

// One input fragment of the job, in file order.
struct InputFragment {
    std::string path;
    double start = 0.0;
    double end = 0.0;
};

struct WizardState : PageChoices, SourceFacts, RunStatus {
    JobHeader header{};
    EffectParams effects{};
    std::vector<JobFragmentRecord> fragmentRecords;
    int32_t jobKind = 0;
    uint32_t ownerWindow = 0;  // the player's window (X11 id), owner of every dialog; 0 for none
    std::vector<InputFragment> inputFragments;  // the InputFragmentTable

    // The job's span in source seconds (the runner's copy of the job's start and end).
    double startSeconds = 0.0;
    double endSeconds = 0.0;
};
