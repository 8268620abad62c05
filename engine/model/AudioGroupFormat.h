#pragma once

// The PCM of a job's audio group, which the audio jobs and the AVI back end's sound chain
// must agree on.

#include "engine/model/WizardState.h"

// The PCM the audio group carries: the format chosen for the encoder, else the probed
// source's rate and channels, else 44,100 Hz stereo.
AudioFormat AudioGroupFormat(const WizardState& state);
