#include "engine/model/AudioGroupFormat.h"

AudioFormat AudioGroupFormat(const WizardState& state) {
    if (state.audioFormat.sampleRate > 0 && state.audioFormat.channels > 0)
        return state.audioFormat;
    if (state.sourceSampleRate > 0 && state.sourceChannels > 0)
        return {state.sourceSampleRate, state.sourceChannels};
    return {44100, 2};
}
