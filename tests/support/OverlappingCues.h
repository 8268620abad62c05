#pragma once

// Three cues that overlap, for the element's and korc's tests of one rule: A (one letter)
// 2-10 s, B (four) 4-6 s, C (twelve) 8-14 s. Each shows in its own time, a later-starting cue
// above the ones that began first.

#include <functional>
#include <string>
#include <vector>

namespace cues {

extern const char* const kOverlapSrt;
extern const char* const kOverlapMicroDvd;  // the same cues at 25 frames a second

struct Moment {
    double seconds;
    const char* lines;  // the cues shown, top line first
};
// Before, inside and between the cues, at least half a second from any edge.
extern const std::vector<Moment> kOverlapMoments;

// The lines drawn on a picture, top line first, each as the width of its ink: runs of rows
// where ink(x, y) holds somewhere, parted by rows where it holds nowhere.
std::vector<int> InkLines(int width, int height, const std::function<bool(int x, int y)>& ink);
// The cues' names for line widths: A up to widestA, B up to widestB, C above.
std::string CueNames(const std::vector<int>& widths, int widestA, int widestB);

}  // namespace cues
