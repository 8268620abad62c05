#include "support/OverlappingCues.h"

#include <algorithm>

namespace cues {

const char* const kOverlapSrt =
    "1\n00:00:02,000 --> 00:00:10,000\nH\n\n"
    "2\n00:00:04,000 --> 00:00:06,000\nHHHH\n\n"
    "3\n00:00:08,000 --> 00:00:14,000\nHHHHHHHHHHHH\n";
const char* const kOverlapMicroDvd = "{50}{250}H\n{100}{150}HHHH\n{200}{350}HHHHHHHHHHHH\n";

const std::vector<Moment> kOverlapMoments = {{1.5, ""}, {3, "A"},  {5, "BA"},  {7, "A"},
                                             {9, "CA"}, {12, "C"}, {14.5, ""}};

std::vector<int> InkLines(int width, int height, const std::function<bool(int x, int y)>& ink) {
    std::vector<int> lines;
    int left = width, right = -1;
    for (int y = 0; y <= height; ++y) {
        int rowLeft = width, rowRight = -1;
        for (int x = 0; y < height && x < width; ++x)
            if (ink(x, y)) rowLeft = std::min(rowLeft, x), rowRight = std::max(rowRight, x);
        if (rowRight >= 0) {
            left = std::min(left, rowLeft), right = std::max(right, rowRight);
        } else if (right >= 0) {
            lines.push_back(right - left + 1);
            left = width, right = -1;
        }
    }
    return lines;
}

std::string CueNames(const std::vector<int>& widths, int widestA, int widestB) {
    std::string names;
    for (const int w : widths) names += w <= widestA ? 'A' : w <= widestB ? 'B' : 'C';
    return names;
}

}  // namespace cues
