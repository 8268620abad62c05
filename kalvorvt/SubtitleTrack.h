#pragma once

// The cues of one subtitle file, read once when the file is handed over. SRT and MicroDVD
// are told apart by their content, never by the file name, and read in any encoding
// (SubtitleEncoding); anything else (binary data, files past kMaxFileBytes, anything but a
// regular file) gives no track at all, and Load says why. A line past kMaxLineBytes loses
// its own cue only. Cues may overlap: every cue shows during its own time, the ones shown
// together stacked in start order from the bottom.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SubtitleTrack {
public:
    static constexpr size_t kMaxFileBytes = size_t(4) << 20;
    static constexpr size_t kMaxLineBytes = 4096;
    // MicroDVD frames are counted at this rate while the stream's own is unknown.
    static constexpr double kFallbackFrameRate = 25.0;

    // The styles MicroDVD's {y:...} codes give a line; bits over the user's own style.
    enum LineStyle : uint8_t { kItalic = 1, kBold = 2, kUnderline = 4 };

    struct Cue {
        double start;  // seconds for SRT, frame numbers for MicroDVD
        double end;
        std::string text;  // UTF-8, lines separated by '\n', markup removed
        // One LineStyle set per line of text; empty when every line is plain.
        std::vector<uint8_t> lineStyles;
    };

    // Nothing, with why (when given) naming the path and the reason, for a file that cannot
    // be read, is no regular file, is past kMaxFileBytes or holds no cues.
    static std::shared_ptr<const SubtitleTrack> Load(const std::string& path,
                                                     std::string* why = nullptr);
    static std::shared_ptr<const SubtitleTrack> Parse(std::string_view content);

    // The indexes of the cues shown at mediaSeconds, in start order (the file's order among
    // equal starts), into shown. A cue's times are taken as time * multiplier + shift
    // (seconds); MicroDVD frames are divided by frameRate first.
    void CuesAt(double mediaSeconds, double shift, double multiplier, double frameRate,
                std::vector<int>& shown) const;
    // The text and line styles of the cues given (as CuesAt orders them) as one block, top
    // line first: the first cue at the bottom, each later one above it.
    void Stack(const std::vector<int>& shown, std::string& text,
               std::vector<uint8_t>& lineStyles) const;

    // In start order.
    const std::vector<Cue>& Cues() const { return cues_; }
    bool InFrames() const { return inFrames_; }

private:
    bool ParseSrt(const std::vector<std::string_view>& lines);
    bool ParseMicroDvd(const std::vector<std::string_view>& lines);

    // Sorts the cues by start and notes how far each prefix reaches.
    void Index();

    std::vector<Cue> cues_;
    // reach_[i]: the latest end among cues 0..i, so a look-up stops once nothing earlier
    // can still be showing.
    std::vector<double> reach_;
    bool inFrames_ = false;
};
