#pragma once

// A media file's length, by the one rule both programs follow (the playlist, the seek bar and
// korc's jobs): what the container or its parser says, except for a lone MPEG audio stream.
// Such a stream has no container that knows its length, and without a header that counts its
// frames the parser's figure is an estimate from the first frames: a quiet start of a VBR file
// makes it twice too long or more. Its frames are read to the end instead (parsed, never
// decoded) within the time bound; the estimate stands only when they cannot be.

#include "platform/media/MediaProbe.h"
#include "platform/system/RegularFile.h"

namespace media {

class LengthRule {
public:
    // Each of the count's two waits (the preroll, the read to the end) is bounded by this.
    explicit LengthRule(int timeoutMs = 5000) : timeoutMs_(timeoutMs) {}

    // Seconds, 0 when unknown. probed is what a probe found of this same file.
    double Length(const RegularFile& file, const MediaFacts& probed) const;
    // Whether the rule reads the file's frames rather than take the probe's figure.
    static bool CountsFrames(const MediaFacts& probed);
    // Where the last frame of a lone MPEG audio stream ends, in seconds; 0 when the file is no
    // such stream or its end was not reached in time.
    double CountedLength(const RegularFile& file) const;

private:
    int timeoutMs_;
};

}  // namespace media
