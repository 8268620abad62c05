#include "kalvorvt/SubtitleTrack.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kalvorvt/SubtitleEncoding.h"
#include "platform/system/RegularFile.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line past the limit is damage: the cue it belongs to is dropped, the others stay.
bool TooLong(std::string_view line) { return line.size() > SubtitleTrack::kMaxLineBytes; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Reads a run of digits (at most 9); none gives nullopt.
std::optional<long> Number(std::string_view& s) {
    size_t n = 0;
    long value = 0;
    while (n < s.size() && IsDigit(s[n]) && n < 9) value = value * 10 + (s[n++] - '0');
    if (n == 0) return std::nullopt;
    s.remove_prefix(n);
    return value;
}

bool Take(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

// "hh:mm:ss,mmm" (a '.' is taken for the comma, the fraction may be shorter).
std::optional<double> SrtTime(std::string_view& s) {
    s = Trim(s);
    const auto h = Number(s);
    if (!h || !Take(s, ':')) return std::nullopt;
    const auto m = Number(s);
    if (!m || !Take(s, ':')) return std::nullopt;
    const auto sec = Number(s);
    if (!sec) return std::nullopt;
    double fraction = 0;
    if (Take(s, ',') || Take(s, '.')) {
        double scale = 0.1;
        while (!s.empty() && IsDigit(s.front())) {
            fraction += (s.front() - '0') * scale;
            scale /= 10;
            s.remove_prefix(1);
        }
    }
    return *h * 3600.0 + *m * 60.0 + double(*sec) + fraction;
}

std::optional<std::pair<double, double>> SrtTimes(std::string_view line) {
    const auto start = SrtTime(line);
    line = Trim(line);
    if (!start || line.substr(0, 3) != "-->") return std::nullopt;
    line.remove_prefix(3);
    const auto end = SrtTime(line);
    if (!end) return std::nullopt;
    return std::pair{*start, *end};
}

bool AllDigits(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    return true;
}

// Drops <i>, </b>, <font ...> and the like.
std::string StripTags(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            const size_t close = s.find('>', i);
            const char next = i + 1 < s.size() ? s[i + 1] : 0;
            const bool tag = close != std::string_view::npos &&
                             (next == '/' || ((next | 0x20) >= 'a' && (next | 0x20) <= 'z'));
            if (tag) {
                i = close;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// However many cues a file lays over one moment, a frame shows the latest-starting of them.
constexpr size_t kMaxShownCues = 16;

// The longest control code taken out of a MicroDVD line; font names are the longest values.
constexpr size_t kMaxCodeBytes = 100;

bool IsLetter(char c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// One line of a MicroDVD cue without its control codes ("{y:i}", "{c:$0000ff}", "{P:0}" ...,
// anywhere in the line); the styles its {y:...} codes give it go to line, those of
// {Y:...} (upper case: the whole cue) to cue.
std::string MicroDvdLine(std::string_view s, uint8_t& line, uint8_t& cue) {
    std::string text;
    for (size_t i = 0; i < s.size(); ++i) {
        // Looked for within kMaxCodeBytes, so a line of braces costs no more than its length.
        const size_t found = s[i] == '{' ? s.substr(i, kMaxCodeBytes).find('}') : s.npos;
        const size_t close = found == s.npos ? s.npos : i + found;
        if (close == s.npos || close < i + 3 || !IsLetter(s[i + 1]) || s[i + 2] != ':') {
            text += s[i];
            continue;
        }
        if ((s[i + 1] | 0x20) == 'y') {
            uint8_t styles = 0;
            for (const char c : s.substr(i + 3, close - i - 3)) {
                if ((c | 0x20) == 'i') styles |= SubtitleTrack::kItalic;
                if ((c | 0x20) == 'b') styles |= SubtitleTrack::kBold;
                if ((c | 0x20) == 'u') styles |= SubtitleTrack::kUnderline;
            }
            (s[i + 1] == 'Y' ? cue : line) |= styles;
        }
        i = close;
    }
    return text;
}

}  // namespace

std::shared_ptr<const SubtitleTrack> SubtitleTrack::Load(const std::string& path,
                                                         std::string* why) {
    std::string content;
    const RegularFile::Status read = RegularFile::ReadWhole(path, kMaxFileBytes, content, why);
    if (read != RegularFile::Status::Ok) {
        if (read == RegularFile::Status::Absent && why) *why = path + ": no such file";
        return nullptr;
    }
    auto track = Parse(content);
    if (!track && why) *why = path + ": it holds no SRT or MicroDVD subtitles";
    return track;
}

std::shared_ptr<const SubtitleTrack> SubtitleTrack::Parse(std::string_view bytes) {
    if (bytes.size() > kMaxFileBytes) return nullptr;
    // A zero byte is binary data, unless the file says it is UTF-16.
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!utf16 && bytes.find('\0') != std::string_view::npos) return nullptr;
    const std::optional<DecodedSubtitles> decoded = DecodeSubtitleBytes(bytes);
    if (!decoded || decoded->text.find('\0') != std::string::npos) return nullptr;
    const std::string_view content = decoded->text;
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at <= content.size()) {
        size_t end = content.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = content.size();
        lines.push_back(content.substr(at, end - at));
        if (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n') ++end;
        at = end + 1;
    }
    auto track = std::make_shared<SubtitleTrack>();
    size_t first = 0;
    while (first < lines.size() && (TooLong(lines[first]) || Trim(lines[first]).empty())) ++first;
    if (first == lines.size()) return nullptr;
    const std::string_view head = Trim(lines[first]);
    if (head.front() == '{') {
        if (!track->ParseMicroDvd(lines)) return nullptr;
    } else if (SrtTimes(head) ||
               (AllDigits(head) && first + 1 < lines.size() && SrtTimes(lines[first + 1]))) {
        if (!track->ParseSrt(lines)) return nullptr;
    } else {
        return nullptr;
    }
    track->Index();
    return track;
}

void SubtitleTrack::Index() {
    std::stable_sort(cues_.begin(), cues_.end(),
                     [](const Cue& a, const Cue& b) { return a.start < b.start; });
    reach_.resize(cues_.size());
    double reach = -INFINITY;
    for (size_t i = 0; i < cues_.size(); ++i) reach_[i] = reach = std::max(reach, cues_[i].end);
}

bool SubtitleTrack::ParseSrt(const std::vector<std::string_view>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto times = TooLong(lines[i]) ? std::nullopt : SrtTimes(lines[i]);
        if (!times) continue;
        Cue cue{times->first, times->second, {}};
        bool damaged = false;
        for (++i; i < lines.size() && !Trim(lines[i]).empty(); ++i) {
            // A block without its blank line: the next cue's number and times start here.
            if (AllDigits(lines[i]) && i + 1 < lines.size() && !TooLong(lines[i + 1]) &&
                SrtTimes(lines[i + 1]))
                break;
            if (TooLong(lines[i])) {
                damaged = true;
                continue;
            }
            if (!cue.text.empty()) cue.text += '\n';
            cue.text += StripTags(Trim(lines[i]));
        }
        --i;
        if (!damaged && cue.end > cue.start && !cue.text.empty()) cues_.push_back(std::move(cue));
    }
    return !cues_.empty();
}

bool SubtitleTrack::ParseMicroDvd(const std::vector<std::string_view>& lines) {
    inFrames_ = true;
    for (std::string_view line : lines) {
        line = Trim(line);
        if (TooLong(line) || !Take(line, '{')) continue;
        const auto start = Number(line);
        if (!start || !Take(line, '}') || !Take(line, '{')) continue;
        const auto end = Number(line);
        if (!end || !Take(line, '}')) continue;
        // '|' breaks the line; control codes are never drawn, their italic, bold and
        // underline are.
        Cue cue{double(*start), double(*end), {}, {}};
        uint8_t whole = 0;
        std::vector<uint8_t> styles;
        for (size_t from = 0;;) {
            const size_t bar = std::min(line.find('|', from), line.size());
            uint8_t own = 0;
            if (from > 0) cue.text += '\n';
            cue.text += MicroDvdLine(line.substr(from, bar - from), own, whole);
            styles.push_back(own);
            if (bar == line.size()) break;
            from = bar + 1;
        }
        for (uint8_t& style : styles) style |= whole;
        if (std::any_of(styles.begin(), styles.end(), [](uint8_t s) { return s != 0; }))
            cue.lineStyles = std::move(styles);
        if (cue.end > cue.start && !cue.text.empty()) cues_.push_back(std::move(cue));
    }
    return !cues_.empty();
}

void SubtitleTrack::CuesAt(double t, double shift, double multiplier, double frameRate,
                           std::vector<int>& shown) const {
    shown.clear();
    if (!std::isfinite(t) || !std::isfinite(shift) || !std::isfinite(multiplier)) return;
    double scale = multiplier;
    if (inFrames_) {
        const bool known = std::isfinite(frameRate) && frameRate > 0.5 && frameRate < 1000;
        scale /= known ? frameRate : kFallbackFrameRate;
    }
    // No cue ends after its start at a scale that is not positive.
    if (!(scale > 0)) return;
    const auto begun = std::partition_point(
        cues_.begin(), cues_.end(), [&](const Cue& cue) { return cue.start * scale + shift <= t; });
    for (auto i = size_t(begun - cues_.begin()); i-- > 0 && shown.size() < kMaxShownCues;) {
        if (!(t < reach_[i] * scale + shift)) break;
        if (t < cues_[i].end * scale + shift) shown.push_back(static_cast<int>(i));
    }
    std::reverse(shown.begin(), shown.end());
}

void SubtitleTrack::Stack(const std::vector<int>& shown, std::string& text,
                          std::vector<uint8_t>& lineStyles) const {
    text.clear();
    lineStyles.clear();
    bool styled = false;
    for (auto i = shown.size(); i-- > 0;) {
        if (shown[i] < 0 || size_t(shown[i]) >= cues_.size()) continue;
        const Cue& cue = cues_[size_t(shown[i])];
        if (!text.empty()) text += '\n';
        text += cue.text;
        const auto lines = size_t(std::count(cue.text.begin(), cue.text.end(), '\n')) + 1;
        if (cue.lineStyles.size() == lines) {
            lineStyles.insert(lineStyles.end(), cue.lineStyles.begin(), cue.lineStyles.end());
            styled = true;
        } else {
            lineStyles.insert(lineStyles.end(), lines, uint8_t(0));
        }
    }
    if (!styled) lineStyles.clear();
}
