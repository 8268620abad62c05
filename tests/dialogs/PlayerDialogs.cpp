// The player's dialogs for the layout walk, each in the state a user meets it in, with the
// widest values its fields show.

#include <gst/gst.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "dialogs/DialogWalk.h"
#include "platform/media/GstInit.h"
#include "platform/media/GstRef.h"
#include "platform/system/FixedText.h"
#include "platform/system/Paths.h"
#include "platform/ui/FileDialogColumns.h"
#include "player/menus/MenuXP.h"
#include "player/options/DialogFileTypes.h"
#include "player/options/KalvorOptions.h"
#include "player/playback/EffectControls.h"
#include "player/playback/MediaProperties.h"
#include "player/playback/VideoContextMenu.h"
#include "player/playlist/KalvorPlaylist.h"
#include "player/playlist/LengthWait.h"
#include "player/playlist/PlayRange.h"
#include "player/playlist/PlaylistWindowHost.h"
#include "player/playlist/XCListCtrl.h"
#include "player/settings/SettingsFile.h"
#include "player/shell/AboutDlg.h"
#include "player/shell/MainSurface.h"
#include "player/shell/PlayerCommands.h"
#include "player/skin/SkinUnpacker.h"
#include "player/wizard/ChooseLogo.h"
#include "player/wizard/KalvorWizard.h"
#include "player/wizard/WizardTestHost.h"
#include "support/TempEnvironment.h"
#include "tests/player/options/QuietOptionsHost.h"
#include "tests/player/playlist/QuietListOwner.h"

namespace {

bool Near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Where two pictures of one widget differ: the ink of what one shows and the other not.
QRect InkRect(const QImage& with, const QImage& without) {
    QRect ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    return ink;
}

struct LongModes : IDisplayModes {
    std::vector<DisplayMode> Modes() override { return {{1920, 1080, 60, 32}, {800, 600, 75, 16}}; }
};

void WalkOptions(Walk& walk, const TempEnvironment& env) {
    QuietOptionsHost host;
    host.program = env.Path("program");
    host.config = env.ConfigHome() + "/Kalvor";
    paths::EnsureFolder(host.program + "/skins");
    TempEnvironment::WriteFile(host.program + "/skins/Default.krs", "PK\3\4");
    // The longest combination a key can take.
    host.settings.hotKeys[0] = 0x10000 | 0x20000 | 0x40000 | 0x22;  // Shift Ctrl Alt PageDown
    LongModes modes;
    CKalvorOptions options(&host, nullptr);
    options.SetDisplayModes(&modes);
    options.SetAudioOutputNames([] { return std::vector<std::string>{"Built-in Audio Stereo"}; });
    options.LoadControls();
    const WinRect main{300, 500, 575, 616}, desktop{0, 0, 1280, 1024};
    options.setGeometry(playercommands::OptionsPlacement(main, desktop, options.ShownSize()));
    for (int page = 1; page <= CKalvorOptions::kPages; ++page) {
        options.ShowPage(page);
        const std::string name = "options-" + std::to_string(page);
        walk.Page(options, name);
        // Under the lowest control there is a margin, not an empty strip.
        int bottom = 0;
        for (QWidget* w : options.findChildren<QWidget*>())
            if (!w->isWindow() && w->isVisibleTo(&options))
                bottom = std::max(bottom, w->mapTo(&options, QPoint(0, w->height())).y());
        const int strip = options.height() - bottom;
        if (strip > options.fontMetrics().height())
            walk.Fault(name, "an empty strip of " + std::to_string(strip) +
                                 " px under the buttons");
    }
    options.FileTypes()->RefreshList();
    walk.Page(*options.FileTypes(), "file-types");
}

struct WidestEffects : IEffectTarget {
    EffectParams params = DefaultEffectParams();
    WidestEffects() {
        // The values with the most digits each edit shows.
        params.timeShift = -6000;
        params.timeMultiplier = 10.0;
        params.leftBound = params.rightBound = params.textVertical = 1000;
        params.brightness = 256, params.contrast = 32;
        params.balanceRed = params.balanceGreen = params.balanceBlue = 255;
        params.sharpen = 64, params.smooth = 4000, params.correction2 = 200;
    }
    EffectParams& Effects() override { return params; }
    int ApplyEffect(int) override { return 1; }
    int32_t VideoWidth() const override { return 1920; }
    int32_t VideoHeight() const override { return 1080; }
    void AfterToolHidden() override {}
};

void WalkEffectControls(Walk& walk) {
    WidestEffects target;
    CEffectControls effects(&target);
    const WinRect main{300, 500, 575, 616}, desktop{0, 0, 1280, 1024};
    effects.setGeometry(
        playercommands::EffectControlsPlacement(main, desktop, effects.PanelSize()));
    effects.SyncControls();
    for (int page = effectcontrols::kFirstPage; page <= effectcontrols::kPageCount; ++page) {
        effects.ShowPage(page);
        std::vector<PaintedText> labels;
        for (const EffectLabel& label : effectcontrols::Labels()) {
            if (label.page != page) continue;
            labels.push_back({QString::fromUtf8(label.text.data(), qsizetype(label.text.size())),
                              effects.LabelRoom(label), effects.LabelFont(),
                              Qt::AlignLeft | Qt::AlignTop});
        }
        walk.Page(effects, "effects-" + std::to_string(page), labels);
    }
}

struct InfoSource : IMediaInfoSource {
    MediaInfoFacts Facts() const override {
        MediaInfoFacts facts;
        facts.hasVideo = true, facts.duration = 36000.5, facts.frameRate = 29.97;
        facts.width = 1920, facts.height = 1080, facts.bitCount = 24;
        facts.fourCC = 'M' | 'J' << 8 | 'P' << 16 | 'G' << 24;
        facts.sampleRate = 48000, facts.channels = 6, facts.bitRate = 1536000;
        return facts;
    }
    GstElement* Graph() const override { return graph; }
    GstElement* graph = nullptr;
    QRect VideoWindowRect() const override { return {100, 100, 640, 480}; }
    QRect MainWindowRect() const override { return {100, 600, 300, 100}; }
    QRect DesktopRect() const override { return {0, 0, 1280, 1024}; }
    void AfterToolHidden() override {}
};

// The stages a played file's graph holds, linked but never run.
void WalkMediaInfo(Walk& walk) {
    media::InitGStreamer();
    media::ElementRef graph(gst_parse_launch(
        "videotestsrc ! queue ! videoconvert ! deinterlace ! videobalance ! videoscale "
        "! videoconvert ! fakesink",
        nullptr));
    InfoSource source;
    source.graph = graph.get();
    CMediaProperties info(&source);
    info.ShowMediaInfo();
    // The box shows its first stage; the widest must fit as well.
    QComboBox* filters = info.FilterBox();
    int widest = 0;
    for (int i = 0; i < filters->count(); ++i) {
        if (filters->itemText(i).size() > filters->itemText(widest).size()) widest = i;
    }
    filters->setCurrentIndex(widest);
    walk.Page(info, "media-information");
    info.ReleaseFilters();
    info.Hide();
}

void WalkPlayRange(Walk& walk) {
    QuietListOwner owner;
    QWidget playlist;
    XCListCtrl list(&playlist);
    list.SetOwner(kPlaylistMode, &owner);
    LengthWait lengths(nullptr, nullptr, nullptr, {});
    double rangeEnd = 0;
    CPlayRange range(list, lengths, rangeEnd, &playlist);
    // A range of ten hours and more, as the fields show it.
    const char* texts[8] = {"10", "59", "59", "999999", "12", "00", "00", "000000"};
    for (int k = 0; k < 8; ++k) range.Field(k).setText(texts[k]);
    walk.Page(range, "play-range");
    // The digits keep clear of the frame: its inner edge is where the field's own colour
    // starts, looked for from each side through the middle.
    if (QWidget* focused = range.focusWidget()) focused->clearFocus();
    for (int k = 0; k < 8; ++k) {
        QLineEdit& field = range.Field(k);
        const QImage with = field.grab().toImage();
        field.setText("");
        const QImage without = field.grab().toImage();
        field.setText(texts[k]);
        const QRect ink = InkRect(with, without);
        const QColor base = field.palette().color(QPalette::Base);
        const auto inner = [&](QPoint from, QPoint step) {
            QPoint p = from;
            while (without.rect().contains(p) && !Near(without.pixelColor(p), base, 3)) p += step;
            return p;
        };
        const int w = without.width(), h = without.height();
        const int left = inner({0, h / 2}, {1, 0}).x(), right = inner({w - 1, h / 2}, {-1, 0}).x();
        const int top = inner({w / 2, 0}, {0, 1}).y(), bottom = inner({w / 2, h - 1}, {0, -1}).y();
        const std::string name = "play-range field " + std::to_string(k + 1);
        if (ink.isEmpty()) {
            walk.Fault(name, "shows no digits");
            continue;
        }
        const int margins[4] = {ink.left() - left, right - ink.right(), ink.top() - top,
                                bottom - ink.bottom()};
        const char* sides[4] = {"left", "right", "top", "bottom"};
        for (int side = 0; side < 4; ++side)
            if (margins[side] < (side < 2 ? 2 : 1))
                walk.Fault("play-range", std::string("the digits of field ") +
                                             std::to_string(k + 1) + " come within " +
                                             std::to_string(margins[side]) + " px of its frame's " +
                                             sides[side] + " edge");
    }
}

// Every entry that opens a sub-menu shows an arrow in the right margin its label leaves
// free, and no other entry does; the sub-menus are looked at the same way.
void CheckMenuArrows(Walk& walk, CMenuXP& menu, const std::string& page, const std::string& path) {
    menu.popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    const QImage image = menu.grab().toImage();
    menu.close();
    for (QAction* action : menu.actions()) {
        const CMenuXPItem* item = menu.ItemOf(action);
        if (!item || item->separator || item->sideBar) continue;
        const QRect r = menu.actionGeometry(action);
        const QColor back = image.pixelColor(r.right(), r.top());
        int marked = 0;
        for (int x = r.right() + 1 - CMenuXPItem::kDefaultSize; x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                marked += Near(image.pixelColor(x, y), back, 40) ? 0 : 1;
        const bool arrow = marked > 2, sub = action->menu() != nullptr;
        if (arrow != sub)
            walk.Fault(page, path + " entry '" + action->text().toStdString() +
                                 (sub ? "' opens a sub-menu but shows no arrow"
                                      : "' shows an arrow but opens nothing"));
    }
    for (QAction* action : menu.actions())
        if (auto* sub = qobject_cast<CMenuXP*>(action->menu()))
            CheckMenuArrows(walk, *sub, page, path + " > " + action->text().toStdString());
}

struct PlaylistHost : IPlaylistWindowHost {
    PlayerSettings settings{};
    std::string skin;
    PlayerSettings& Settings() override { return settings; }
    PlaylistColors Colors() override { return {0x00302010, 0x00E0E0E0, 0x00A06040, 0x000000F0}; }
    std::string UserConfigFolder() override { return skin; }
    std::string SkinFolder() override { return skin; }
    void ShowHelp(int) override {}
    void FocusMainWindow() override {}
    void PlaySelected() override {}
    double PlaybackPosition() override { return -1.0; }
};

// The playlist's rows with the widest times, the now-playing one in its bold face.
void WalkPlaylist(Walk& walk, const TempEnvironment& env) {
    PlaylistHost host;
    host.skin = env.Path("playlist-skin");
    paths::EnsureFolder(host.skin);
    QImage scroll(13, 127, QImage::Format_RGB32);
    scroll.fill(Qt::gray);
    scroll.save(QString::fromStdString(host.skin + "/scrollskin.bmp"), "BMP");
    host.settings.playlistRect = {100, 100, 375, 250};
    CKalvorPlaylist playlist(host, nullptr);
    MediaEntryLists& entries = playlist.List().Entries();
    entries.AddEntry(0, "/m/a.avi", 0, 88888);
    entries.AddEntry(1, "/m/b.avi", 38888, 88888);
    playlist.List().SetCurrentItem(1);
    playlist.LayoutPlaylist();
    // The thumb rides on the track by design.
    playlist.ScrollBar().Thumb().hide();
    walk.Page(playlist, "playlist");
    // The Recent Playlists sub-menu with no playlist remembered and with two.
    for (const bool remembered : {false, true}) {
        if (remembered) {
            fixedtext::SetPath(host.settings.recentPlaylists[0], "/home/user/Films/holiday.pls");
            fixedtext::SetPath(host.settings.recentPlaylists[1], "/home/user/Music/evening.m3u");
            playlist.RecentPlaylistsChanged();
        }
        const std::string name = remembered ? "playlist-menus-recent" : "playlist-menus";
        CheckMenuArrows(walk, playlist.ListMenu(), name, "list");
        for (int k = 1; k <= 4; ++k)
            CheckMenuArrows(walk, playlist.CaptionMenu(k), name, "caption " + std::to_string(k));
    }
}

void WalkWizard(Walk& walk, const TempEnvironment& env) {
    WizardTestHost host;
    host.appData = env.DataHome();
    WizardTestLauncher launcher;
    WizardTestFileDialog logoDialog;
    CKalvorWizard wizard(host, launcher, nullptr, nullptr, &logoDialog);
    wizard.List().Entries().AddEntry(0, "/m/a.avi", 38888, 88888);
    walk.Page(wizard, "wizard");

    PlayerSettings settings{};
    CChooseLogo logo(settings, nullptr);
    logo.CoverDesktop({0, 0, 1024, 768});
    logo.SetCaption("Position of image in a video fragment - Drag and Drop - X: 100.0%  Y: 100.0%");
    walk.Page(logo, "logo-placement",
              {{QString::fromStdString(logo.Caption()), logo.CaptionTextRect(), logo.CaptionFont(),
                Qt::AlignLeft | Qt::AlignVCenter}});
    logo.close();
}

// A folder of media files as the open dialogs list it, every column with its whole text.
void WalkFileDialog(Walk& walk, const TempEnvironment& env) {
    const std::string folder = env.Path("videos");
    paths::EnsureFolder(folder);
    for (const char* name : {"holiday.avi", "birthday.mkv"}) {
        QFile file(QString::fromStdString(folder + "/" + name));
        if (file.open(QIODevice::WriteOnly)) file.resize(123456789);
    }
    QFileDialog dialog(nullptr, "Kalvor - Open Media", QString::fromStdString(folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    FileDialogColumns::Install();
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = tree ? qobject_cast<QFileSystemModel*>(tree->model()) : nullptr;
    if (!model) return walk.Fault("file-dialog", "no detail view");
    // The model lists the folder on its own thread; the walk goes on when it is in, or
    // after five seconds on a machine that busy, with what is there.
    QEventLoop loop;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    dialog.show();
    if (model->rowCount(tree->rootIndex()) < 2) loop.exec();
    QCoreApplication::processEvents();
    walk.Page(dialog, "file-dialog");
    // The folder box shows the test's temporary folder, a longer path than a user's.
    walk.Forget("file-dialog", "lookInCombo");
    dialog.close();
}

// The panel a text of the main window sits on: the pixels reached from its place through
// neighbours of about the colour at the place (the panel's frame is darker or lighter).
std::vector<bool> PanelAt(const QImage& surface, QPoint place) {
    std::vector<bool> in(size_t(surface.width()) * size_t(surface.height()), false);
    if (!surface.rect().contains(place)) return in;
    const QColor seed = surface.pixelColor(place);
    std::vector<QPoint> todo{place};
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        const size_t at = size_t(p.y()) * size_t(surface.width()) + size_t(p.x());
        if (!surface.rect().contains(p) || in[at] || !Near(surface.pixelColor(p), seed, 20))
            continue;
        in[at] = true;
        for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            todo.push_back(p + step);
    }
    return in;
}

// The main window's texts with the widest values they take: each drawn where the skin puts
// it, over no button and inside the panel painted under it. A text is found where the
// surface differs from the surface without texts. The skin sizes its texts in points at
// the screen's resolution: a desktop font set larger leaves them as they are, a larger
// font resolution grows them. So the run's points stand for the resolution at which the
// desktop's 9-point font is as large.
void WalkMainSurface(Walk& walk) {
    SkinUnpacker unpacker;
    SkinResources skin;
    const int dpi = std::atoi(WalkDpi().c_str());
    skin.SetFontDpi(WalkPoints() > 9 ? dpi * WalkPoints() / 9 : dpi);
    if (!unpacker.UnpackSkin(std::string(KALVOR_PROGRAM_DIR) + "/skins/Default.krs") ||
        !skin.LoadSkin(SkinUnpacker::SkinFolder(), nullptr))
        return walk.Fault("main-window", "the default skin does not load");
    struct NoHost : ISurfaceHost {
        void ExecuteCommand(int, int) override {}
        int SetPlaybackVolume(double) override { return 0; }
        double MediaDuration() override { return 0; }
        double SeekMedia(double s) override { return s; }
        void ShowHelp(int) override {}
    } host;
    PlayerSettings settings = InstalledSettings();
    MainSurface bare(settings, host), shown(settings, host);
    bare.SetSkin(&skin);
    shown.SetSkin(&skin);
    for (int n = 0; n < MainSurface::kTexts; ++n) bare.SetText(n, "");
    shown.SetText(MainSurface::kTitleText, "holiday.avi");
    shown.SetText(MainSurface::kTimeText, "00:00:00");
    shown.SetText(MainSurface::kRangeText, "00:00:00 - 00:00:00");
    shown.SetText(MainSurface::kRepeatText, MainSurface::RepeatText(2));
    const QImage without = bare.Image().convertToFormat(QImage::Format_RGB32);
    const QImage with = shown.Image().convertToFormat(QImage::Format_RGB32);
    const std::vector<SkinButton>& buttons = skin.Buttons();
    for (size_t b = 0; b < buttons.size(); ++b) {
        const QRect rect = buttons[b].Rect().intersected(with.rect());
        bool over = false;
        for (int y = rect.top(); y <= rect.bottom() && !over; ++y)
            for (int x = rect.left(); x <= rect.right() && !over; ++x)
                over = with.pixel(x, y) != without.pixel(x, y);
        if (over)
            walk.Fault("main-window", "a text runs over button " + std::to_string(b) + " at " +
                                          std::to_string(rect.x()) + "," +
                                          std::to_string(rect.y()));
    }
    // Each text alone, every pixel of its ink on its panel.
    const struct {
        int n;
        const char* text;
    } texts[] = {{MainSurface::kTitleText, "holiday in the mountains with the whole family.avi"},
                 {MainSurface::kTimeText, "10:00:00"},
                 {MainSurface::kRangeText, "10:00:00 - 10:00:00"},
                 {MainSurface::kRepeatText, MainSurface::RepeatText(0)},
                 {MainSurface::kRepeatText, MainSurface::RepeatText(1)},
                 {MainSurface::kRepeatText, MainSurface::RepeatText(2)}};
    const QImage surface = skin.Surface().convertToFormat(QImage::Format_RGB32);
    for (const auto& t : texts) {
        MainSurface alone(settings, host);
        alone.SetSkin(&skin);
        for (int n = 0; n < MainSurface::kTexts; ++n) alone.SetText(n, n == t.n ? t.text : "");
        const QImage one = alone.Image().convertToFormat(QImage::Format_RGB32);
        const std::vector<bool> panel = PanelAt(surface, skin.TextPlace(t.n));
        QRect off;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                if (one.pixel(x, y) != without.pixel(x, y) &&
                    !panel[size_t(y) * size_t(one.width()) + size_t(x)])
                    off |= QRect(x, y, 1, 1);
        if (!off.isEmpty())
            walk.Fault("main-window", std::string("'") + t.text + "' leaves its panel at " +
                                          std::to_string(off.x()) + "," + std::to_string(off.y()) +
                                          " " + std::to_string(off.width()) + "x" +
                                          std::to_string(off.height()));
    }
}

}  // namespace

void WalkPlayerDialogs(Walk& walk, const TempEnvironment& env) {
    WalkOptions(walk, env);
    WalkEffectControls(walk);
    WalkMediaInfo(walk);
    WalkPlayRange(walk);
    WalkPlaylist(walk, env);
    WalkWizard(walk, env);
    WalkFileDialog(walk, env);
    WalkMainSurface(walk);
    CVideoContextMenu video(nullptr, 0);
    CheckMenuArrows(walk, video.Menu(), "video-menu", "context");
    CAboutDlg about;
    walk.Page(about, "about");
    // Icon, text and button read as one line.
    std::vector<int> middles;
    for (const char* part : {"icon", "version", "ok"})
        if (auto* w = about.findChild<QWidget*>(part)) middles.push_back(w->geometry().center().y());
    const auto [low, high] = std::minmax_element(middles.begin(), middles.end());
    if (middles.size() != 3 || *high - *low > 1)
        walk.Fault("about", "the text, icon and button are not centred on one line");
}
