// Subtitle files are recognised by content, timed with shift, multiplier and frame rate;
// anything that is not a subtitle file, or not a regular file, gives no track, and a damaged
// line costs its own cue only.

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "kalvorvt/SubtitleTrack.h"
#include "support/TempEnvironment.h"

namespace {

constexpr char kSrt[] =
    "\xEF\xBB\xBF"
    "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Hello</i>\r\nthere\r\n\r\n"
    "2\r\n00:01:00.25 --> 00:01:01,000\r\nSecond\r\n";
constexpr char kMicroDvd[] = "{25}{50}{y:i}One|two\n{100}{125}Three\n";

TEST(SubtitleTrack, ReadsSrtAndMicroDvdByContent) {
    auto srt = SubtitleTrack::Parse(kSrt);
    ASSERT_TRUE(srt);
    EXPECT_FALSE(srt->InFrames());
    ASSERT_EQ(srt->Cues().size(), 2u);
    EXPECT_EQ(srt->Cues()[0].text, "Hello\nthere");
    EXPECT_DOUBLE_EQ(srt->Cues()[1].start, 60.25);

    auto dvd = SubtitleTrack::Parse(kMicroDvd);
    ASSERT_TRUE(dvd);
    EXPECT_TRUE(dvd->InFrames());
    ASSERT_EQ(dvd->Cues().size(), 2u);
    EXPECT_EQ(dvd->Cues()[0].text, "One\ntwo");
}

TEST(SubtitleTrack, CueTimesFollowShiftMultiplierAndFrameRate) {
    auto srt = SubtitleTrack::Parse(kSrt);
    auto dvd = SubtitleTrack::Parse(kMicroDvd);
    const struct {
        const char* name;
        const SubtitleTrack* track;
        double t, shift, multiplier, fps;
        int cue;
    } cases[] = {
        {"before", srt.get(), 0.99, 0, 1, 0, -1},
        {"at the start", srt.get(), 1.0, 0, 1, 0, 0},
        {"just before the end", srt.get(), 2.49, 0, 1, 0, 0},
        {"at the end", srt.get(), 2.5, 0, 1, 0, -1},
        {"shifted late", srt.get(), 1.5, 1, 1, 0, -1},
        {"shifted into", srt.get(), 2.1, 1, 1, 0, 0},
        {"shifted early", srt.get(), 0.2, -1, 1, 0, 0},
        {"multiplied", srt.get(), 2.1, 0, 2, 0, 0},
        {"multiplied past", srt.get(), 5.1, 0, 2, 0, -1},
        {"both", srt.get(), 121.2, 0.5, 2, 0, 1},
        {"frames at 25", dvd.get(), 1.0, 0, 1, 25, 0},
        {"frames at 25, end", dvd.get(), 2.0, 0, 1, 25, -1},
        {"frames at 50", dvd.get(), 0.5, 0, 1, 50, 0},
        {"frames at 25, later cue", dvd.get(), 4.5, 0, 1, 25, 1},
        {"unknown rate counts 25", dvd.get(), 4.5, 0, 1, 0, 1},
        {"frames shifted", dvd.get(), 3.5, 2.5, 1, 25, 0},
        {"not a number", srt.get(), std::nan(""), 0, 1, 0, -1},
    };
    for (const auto& c : cases) {
        std::vector<int> shown;
        c.track->CuesAt(c.t, c.shift, c.multiplier, c.fps, shown);
        EXPECT_EQ(shown, c.cue < 0 ? std::vector<int>{} : std::vector<int>{c.cue}) << c.name;
    }
}

// The UTF-8 text in another encoding, made with iconv (the reading side converts the other
// way, after detecting the encoding itself).
std::string Encode(const std::string& utf8, const char* encoding) {
    const iconv_t cd = iconv_open(encoding, "UTF-8");
    EXPECT_NE(cd, iconv_t(-1)) << encoding;
    if (cd == iconv_t(-1)) return {};
    std::string out(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    size_t inLeft = utf8.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), size_t(-1)) << encoding;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::vector<std::string> Texts(const SubtitleTrack& track) {
    std::vector<std::string> texts;
    for (const auto& cue : track.Cues()) texts.push_back(cue.text);
    return texts;
}

TEST(SubtitleTrack, FilesInEightBitEncodingsAndUtf16AreReadLetterForLetter) {
    const std::vector<std::string> russian = {
        "Добрый вечер. Меня зовут Анна.",
        "Мы приехали в Москву\nвчера утром.",
        "Скажите, пожалуйста, где вокзал?",
    };
    const std::vector<std::string> french = {
        "Bonjour, je m'appelle Élodie.",
        "Nous sommes arrivés à Paris\nhier soir, très fatigués.",
        "Où est la gare, s'il vous plaît ? Ça coûte cher.",
    };
    const std::vector<std::string> german = {
        "Guten Abend. Mein Name ist Jürgen.",
        "Wir sind gestern früh\nin München angekommen.",
        "Können Sie mir sagen, wo die Straße ist? Das ist schön.",
    };
    const auto srt = [](const std::vector<std::string>& texts) {
        std::string file;
        for (size_t i = 0; i < texts.size(); ++i)
            file += std::to_string(i + 1) + "\r\n00:00:0" + std::to_string(2 * i + 1) +
                    ",000 --> 00:00:0" + std::to_string(2 * i + 2) + ",500\r\n" + texts[i] +
                    "\r\n\r\n";
        return file;
    };
    const auto microDvd = [](const std::vector<std::string>& texts) {
        std::string file;
        for (size_t i = 0; i < texts.size(); ++i) {
            std::string line = texts[i];
            for (char& c : line) c = c == '\n' ? '|' : c;
            file += "{" + std::to_string(50 * i + 25) + "}{" + std::to_string(50 * i + 60) + "}" +
                    line + "\n";
        }
        return file;
    };
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> texts;
    } cases[] = {
        {"Russian SRT in cp1251", Encode(srt(russian), "CP1251"), russian},
        {"Russian MicroDVD in cp1251", Encode(microDvd(russian), "CP1251"), russian},
        {"French SRT in Latin-1", Encode(srt(french), "ISO-8859-1"), french},
        {"German MicroDVD in Latin-1", Encode(microDvd(german), "ISO-8859-1"), german},
        {"German SRT in Latin-1", Encode(srt(german), "ISO-8859-1"), german},
        {"French MicroDVD in Latin-1", Encode(microDvd(french), "ISO-8859-1"), french},
        // UTF-8 stays UTF-8, with or without its mark, even where Latin-1 would read it too.
        {"French SRT in UTF-8", srt(french), french},
        {"Russian MicroDVD in UTF-8 with its mark", "\xEF\xBB\xBF" + microDvd(russian), russian},
        {"Russian SRT in UTF-16LE", Encode(srt(russian), "UTF-16LE").insert(0, "\xFF\xFE"),
         russian},
        {"German MicroDVD in UTF-16BE", Encode(microDvd(german), "UTF-16BE").insert(0, "\xFE\xFF"),
         german},
    };
    for (const auto& c : cases) {
        const auto track = SubtitleTrack::Parse(c.bytes);
        ASSERT_TRUE(track) << c.name;
        EXPECT_EQ(Texts(*track), c.texts) << c.name;
    }
}

TEST(SubtitleTrack, OverlappingCuesEachShowInTheirOwnTimeStackedInStartOrder) {
    // The file lists C before B: the start decides, not the file's order.
    const char* srt =
        "1\n00:00:02,000 --> 00:00:10,000\nA\n\n"
        "2\n00:00:08,000 --> 00:00:14,000\nC\n\n"
        "3\n00:00:04,000 --> 00:00:06,000\nB\n";
    const char* microDvd = "{50}{250}A\n{200}{350}C\n{100}{150}B\n";  // at 25 frames a second
    const struct {
        double t;
        std::string stacked;  // top line first
    } moments[] = {{1, ""},     {3, "A"},  {5, "B\nA"}, {7, "A"},    {9, "C\nA"},
                   {10.5, "C"}, {12, "C"}, {14, ""},    {4, "B\nA"}, {6, "A"}};
    for (const char* content : {srt, microDvd}) {
        const auto track = SubtitleTrack::Parse(content);
        ASSERT_TRUE(track);
        for (const auto& m : moments) {
            std::vector<int> shown;
            track->CuesAt(m.t, 0, 1, 25, shown);
            std::string text;
            std::vector<uint8_t> styles;
            track->Stack(shown, text, styles);
            EXPECT_EQ(text, m.stacked) << content << " at " << m.t;
        }
    }
    // Shifted and stretched alike: B (4-6 s) lies at 9-13 s.
    const auto track = SubtitleTrack::Parse(srt);
    std::vector<int> shown;
    track->CuesAt(12, 1, 2, 0, shown);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(track->Cues()[size_t(shown[0])].text, "A");
    EXPECT_EQ(track->Cues()[size_t(shown[1])].text, "B");
}

TEST(SubtitleTrack, MicroDvdControlCodesAreNeverTextTheirStylesGoToTheirLines) {
    using S = SubtitleTrack;
    const struct {
        const char* line;
        const char* text;
        std::vector<uint8_t> styles;  // per line; empty when plain
    } cases[] = {
        {"{1}{50}{y:i}Italic|plain", "Italic\nplain", {S::kItalic, 0}},
        {"{1}{50}first|{y:u}second", "first\nsecond", {0, S::kUnderline}},
        {"{1}{50}{Y:b}Both|lines", "Both\nlines", {S::kBold, S::kBold}},
        {"{1}{50}{Y:i}one|{y:b}two", "one\ntwo", {S::kItalic, S::kItalic | S::kBold}},
        {"{1}{50}{y:b,i}x", "x", {S::kItalic | S::kBold}},
        {"{1}{50}{c:$0000ff}{f:DejaVu Sans}{s:20}{P:0}Red", "Red", {}},
        {"{1}{50}Top|{c:$00ff00}{s:12}Green|{H:cp1251}{o:10,20}last", "Top\nGreen\nlast", {}},
        {"{1}{50}mid {y:i}line", "mid line", {S::kItalic}},
        {"{1}{50}{y:s}struck", "struck", {}},
        // Braces that are no code stay text.
        {"{1}{50}Not {a code} here {}", "Not {a code} here {}", {}},
        {"{1}{50}{x}y", "{x}y", {}},
    };
    for (const auto& c : cases) {
        const auto track = SubtitleTrack::Parse(c.line);
        ASSERT_TRUE(track) << c.line;
        ASSERT_EQ(track->Cues().size(), 1u) << c.line;
        EXPECT_EQ(track->Cues()[0].text, c.text) << c.line;
        EXPECT_EQ(track->Cues()[0].lineStyles, c.styles) << c.line;
    }
}

TEST(SubtitleTrack, AnythingElseGivesNoTrack) {
    std::string binary = "1\n00:00:01,000 --> 00:00:02,000\nText";
    binary += '\0';
    std::string huge;
    while (huge.size() <= SubtitleTrack::kMaxFileBytes) huge += "{1}{2}a\n";
    const std::string cases[] = {
        "",
        "\n\n  \n",
        "Just some text\nover two lines\n",
        binary,
        "1\n00:00:01,000 --> 00:00:02,000\n" + std::string(SubtitleTrack::kMaxLineBytes + 1, 'a'),
        huge,
        "1\n00:00:05,000 --> 00:00:02,000\nEnds before it starts\n",
        "{x}{y}nothing\n",
    };
    for (const auto& content : cases)
        EXPECT_FALSE(SubtitleTrack::Parse(content)) << content.substr(0, 40);
}

TEST(SubtitleTrack, AnOverLongLineLosesItsOwnCueOnly) {
    const std::string longLine(SubtitleTrack::kMaxLineBytes + 1, 'x');
    const std::string a = "1\n00:00:01,000 --> 00:00:02,000\nFirst\n\n";
    const std::string c = "3\n00:00:05,000 --> 00:00:06,000\nThird\n";
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> texts;
    } cases[] = {
        {"srt text line",
         a + "2\n00:00:03,000 --> 00:00:04,000\nok\n" + longLine + "\n\n" + c,
         {"First", "Third"}},
        {"srt times line",
         a + "2\n00:00:03,000 --> 00:00:04,000 " + longLine + "\nSecond\n\n" + c,
         {"First", "Third"}},
        {"srt, the first line", longLine + "\n\n" + a + c, {"First", "Third"}},
        {"microdvd", "{1}{2}One\n{3}{4}" + longLine + "\n{5}{6}Three\n", {"One", "Three"}},
        {"at the limit is kept",
         a + "2\n00:00:03,000 --> 00:00:04,000\n" + std::string(SubtitleTrack::kMaxLineBytes, 'y') +
             "\n",
         {"First", std::string(SubtitleTrack::kMaxLineBytes, 'y')}},
    };
    for (const auto& t : cases) {
        const auto track = SubtitleTrack::Parse(t.content);
        ASSERT_TRUE(track) << t.name;
        std::vector<std::string> texts;
        for (const auto& cue : track->Cues()) texts.push_back(cue.text);
        EXPECT_EQ(texts, t.texts) << t.name;
    }
}

TEST(SubtitleTrack, LoadReadsRegularFilesOnlyNeverWaitsOnOneAndSaysWhyNot) {
    TempEnvironment env;
    TempEnvironment::WriteFile(env.Path("film.srt"), kSrt);
    ASSERT_EQ(::mkfifo(env.Path("fifo.srt").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(env.Path("folder.srt").c_str(), 0700), 0);
    std::string huge;
    while (huge.size() <= SubtitleTrack::kMaxFileBytes) huge += "{1}{2}a\n";
    TempEnvironment::WriteFile(env.Path("huge.sub"), huge);
    TempEnvironment::WriteFile(env.Path("notes.txt"), "Just some notes\n");
    const struct {
        std::string path;
        const char* why;  // after the path; empty when it loads
    } cases[] = {
        {env.Path("film.srt"), ""},
        {env.Path("fifo.srt"), ": not a regular file"},  // would block in open()
        {env.Path("folder.srt"), ": not a regular file"},
        {"/dev/zero", ": not a regular file"},  // would never end
        {env.Path("huge.sub"), ": larger than 4194304 bytes"},
        {env.Path("missing.srt"), ": no such file"},
        {env.Path("notes.txt"), ": it holds no SRT or MicroDVD subtitles"},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto track = SubtitleTrack::Load(c.path, &why);
        EXPECT_EQ(track != nullptr, !*c.why) << c.path;
        EXPECT_EQ(why, *c.why ? c.path + c.why : "") << c.path;
        if (track) {
            EXPECT_EQ(track->Cues().size(), 2u) << c.path;
        }
    }
}

}  // namespace
