#pragma once

// The media detector of korc's jobs: what a job needs to know of an input before its pages
// and its timeline, read from the first audio and the first video stream.

#include <cstdint>
#include <string>

#include "platform/media/DecoderWarmup.h"
#include "platform/system/RegularFile.h"

namespace editing {

struct MediaDetFacts {
    bool hasAudio = false;
    int32_t sampleRate = 0;  // Hz
    int32_t channels = 0;
    int32_t kbps = 0;  // kilobits per second
    bool hasVideo = false;
    double frameRate = 0.0;
    int32_t width = 0;  // pixels, always positive when known
    int32_t height = 0;
    bool turned = false;  // the video's orientation tag turns or mirrors its pictures
    double length = 0.0;  // seconds; 0 when unknown
    // The input's stream time at which its content starts: a job's times count from
    // there, so a reader positioned in the input's own time adds it.
    double start = 0.0;
    int32_t audioStreams = 0;
    int32_t videoStreams = 0;
};

class MediaDet {
public:
    static constexpr int kTimeoutMs = 5000;

    // warm: the streams the caller decodes next, whose decoders load while it goes on.
    explicit MediaDet(int timeoutMs = kTimeoutMs,
                      media::WarmDecoders warm = media::WarmDecoders::None)
        : timeoutMs_(timeoutMs), warm_(warm) {}

    // False (facts empty, error set) when the file is not a regular file or not media.
    bool Probe(const std::string& path, MediaDetFacts& facts, std::string* error = nullptr);
    // The same of a file already checked; name is the path it was opened by, for the error.
    bool Probe(const RegularFile& file, const std::string& name, MediaDetFacts& facts,
               std::string* error = nullptr);

private:
    int timeoutMs_;
    media::WarmDecoders warm_;
};

}  // namespace editing
