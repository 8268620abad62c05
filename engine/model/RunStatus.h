#pragma once

// How the run of a job's graph goes: set by the job before it runs its graph, kept by the
// progress dialog while it runs, read by the job afterwards.

#include <cstdint>

struct RunStatus {
    // The progress dialog's inputs: the position (nanoseconds) that counts as 0 s of output,
    // and whether the dialog closes itself at the end.
    int64_t progressBase = 0;
    int32_t autoClose = 0;
    // 1 once a graph failed to start or failed while running (the failure was reported):
    // the job writes nothing more, renames nothing and ends with a failure.
    int32_t jobFailed = 0;
    // Seconds of output the last run handed its writer, of its shortest stream.
    double writtenSeconds = 0.0;
};
