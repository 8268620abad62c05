#pragma once

// What the probe found in the job's inputs: per fragment, and the values the pages start
// from. Written by the jobs' probes, read by the pages and the jobs.

#include <cstdint>
#include <vector>

struct PageChoices;

struct SourceFacts {
    std::vector<uint8_t> fragmentHasAudio;
    std::vector<uint8_t> fragmentHasVideo;
    int32_t sourceSampleRate = 0;  // Hz
    int32_t sourceChannels = 0;
    int32_t sourceBitrate = 0;  // kilobits per second
    // 1 when the input's video can be copied as it is (a fast extraction).
    int32_t fastAllowed = 0;
};

// A fast extraction only where the input allows it: turns the choice off otherwise. Every
// place that reads the choice applies it first, whatever a page left.
void KeepFastModeAllowed(PageChoices& choices, const SourceFacts& source);
