#pragma once

// The video window. It owns the player's one playback graph: a playbin whose video sink is
// the bin "KRColour Space" ! "KalvorVT" ! converter ! "Video Renderer" and whose audio sink
// is the chosen device. The graph is rebuilt for every file: ReleaseGraph, CreateGraph,
// OpenMedia, then volume, position and Play. "Opened but stopped" is PAUSED and prerolled.
// Bus messages arrive as posted events tagged with the graph's generation, so a message of
// a released graph is never taken for one of the current graph. Whatever may wait on a
// stream (discovery, preroll, state changes, seeks, the teardown of a graph) runs on the
// graph worker; its outcome comes back to the window's thread.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/EffectParams.h"
#include "kalvorvt/IKalvorVT.h"
#include "platform/media/BusBridge.h"
#include "platform/media/GstRef.h"
#include "platform/media/MediaProbe.h"
#include "platform/media/ScreenSaverInhibitor.h"
#include "platform/system/RegularFile.h"
#include "player/playback/AudioOutput.h"
#include "player/playback/GraphWorker.h"
#include "player/playback/MovieHooks.h"
#include "player/playback/MovieHost.h"
#include "player/playback/SinkFactory.h"
#include "player/playback/VideoGeometry.h"
#include "player/playback/VideoPlaylist.h"
#include "player/playback/VideoSinkBin.h"
#include "player/playback/VideoWindowMouse.h"
#include "player/playback/VideoWindowOwner.h"

class CVideoContextMenu;
class MovieMediaInfo;
class OpenAhead;
class QMimeData;

// The media information box of the "Properties" entry.
class IMediaInfoBox {
public:
    virtual ~IMediaInfoBox() = default;
    virtual void ShowMediaInfo() = 0;
    // The graph is about to go: nothing of it may stay listed.
    virtual void GraphReleased() {}
    // A file was opened into a new graph.
    virtual void MediaOpened() {}
};

class CKalvorMovie : public QWidget, public IVideoMouseTarget {
    Q_OBJECT
public:
    static constexpr int kPositionTimerMs = 200;  // the effects clock (timer 51)
    static constexpr int kPrerollWaitMs = 5000;
    static constexpr int kSeekWaitMs = 3000;
    static constexpr int kErrorWaitMs = 1000;  // for the message of an error that failed a preroll

    explicit CKalvorMovie(IMovieHost& host, QWidget* parent = nullptr);
    ~CKalvorMovie() override;

    // Renderers for the graphs built from now on; nullptr returns to the system's. Not owned.
    void SetSinkFactory(ISinkFactory* sinks);
    void SetDisplayModeSwitch(IDisplayModeSwitch* modes) { modes_ = modes; }
    // The main window, the playlist and the media information box; each may be absent,
    // and what needs it does nothing then. Not owned.
    void SetOwner(IVideoWindowOwner* owner);
    void SetPlaylist(IVideoPlaylist* playlist) { playlist_ = playlist; }
    void SetMediaInfoBox(IMediaInfoBox* box) { mediaInfo_ = box; }
    // What the start probed ahead; the first open of its file takes it.
    void SetOpenAhead(std::shared_ptr<OpenAhead> ahead) { ahead_ = std::move(ahead); }

    // Once, after construction: the menus, the place of the window and the effect block.
    void OnInitDialog();

    // Operations report 1 when done or when there was nothing to do, 0 on failure.
    int InitGraph();
    int CreateGraph();
    // Opens mediaPath into the graph CreateGraph made. The probe and the preroll run on the
    // graph worker; done (when given) then gets 1 (opened, stopped) or 0 on this window's
    // thread, always after OpenMedia has returned. A newer open, ReleaseGraph and CloseGraph
    // drop an open under way: its done never runs.
    void OpenMedia(std::function<void(int opened)> done = {});
    // An open was started and has not ended yet; the transport does nothing meanwhile.
    bool Opening() const { return openTicket_ != 0; }
    // The graph worker has a step queued or running (tests wait for it to settle).
    bool WorkerBusy() const { return worker_.Busy(); }
    int ReleaseGraph();
    int CloseGraph();
    int RemoveAllFilters();
    // The transport asks the graph worker and returns at once; lastResult follows later.
    int Play();
    int TogglePause();
    int Stop();
    int SetPosition(double seconds);
    // While a seek is under way, where it goes.
    double GetPosition() const;
    int SetVolume(double volume);
    int HideCursor(bool hide);
    int HasVideoWindow() const;
    int HasMedia() const;
    // The rate menu's choice, applied at once; it lasts until the next CreateGraph.
    int SetRate(double newRate);
    // The graph reached its end (also called by the play-range end timer). With an owner,
    // the window chooses what follows; without one, the host does.
    int OnEndOfMedia();
    // The medium's length, asked of the graph again while it is unknown; 0 when nobody
    // can tell it.
    double CurrentDuration();
    // The medium's true length, found after the open away from this thread: it stands for
    // the graph's estimate from now until the next open. Seconds; 0 or less changes nothing.
    void TakeLength(double seconds);
    // Why the last open or the medium playing now failed; empty when nothing failed.
    const std::string& FailureReason() const { return failure_; }

    // Picture geometry. FitVideoRect corrects the settings' movieRect (in full screen the
    // picture's place in it); callers then place the picture and move the window.
    void FitVideoRect(int edge) override;
    // The picture fills the window (in full screen, its letterboxed place).
    void SetVideoWindowPosition() override;
    void ZoomToSource(int num, int den);
    void ClearRendererPlaced() override;
    bool RendererPlaced() const override { return rendererPlaced == 1; }
    // Where the renderer was last told to draw, in window pixels; empty before that.
    const QRect& RenderRectangle() const { return sinkBin_.RenderRectangle(); }

    // A choice of the context menu (its entry id).
    void OnMenuCommand(int32_t id);
    CVideoContextMenu* ContextMenu() const { return contextMenu_.get(); }
    const VideoWindowMouse& Mouse() const { return mouse_; }
    VideoWindowMouse& Mouse() { return mouse_; }

    // IVideoMouseTarget
    WinRect WindowRect() const override;
    void MoveWindow(const WinRect& rect) override;
    void SetCursorShape(Qt::CursorShape shape) override { setCursor(shape); }
    void ShowCursor() override { HideCursor(false); }
    void RaiseWindow() override;
    // A tool window (effect controls, media information) hid itself: in full screen the
    // video window goes back on top.
    void AfterToolHidden();

    // The effects element. Each does nothing (and reports 1) without the element or a picture.
    // Sends the group of an effect code (1..27) from effectParams, then Apply or RefreshFrame.
    int ApplyEffect(int code);
    // Draws a still picture (paused, stopped or at the end) again through the element and
    // the scaler, so that a changed effect or a new size shows. The new frame follows.
    int RefreshFrame();
    // Loads the first subtitle file beside mediaPath, when there is one.
    int FindSubtitles();
    // Shows the subtitles of path: "sub.txt" names it, then the element reads it. Reports 0
    // when "sub.txt" could not be written; the subtitles show all the same. A file the
    // element refuses is reported to the host.
    int LoadSubtitles(const std::string& path);

    static bool IsMidiName(const std::string& path);
    // Play starts over when the position is within a whole second of a known duration.
    static bool RewindsOnPlay(double duration, double position);

    // The graph's parts, for the other video-window parts and for tests.
    GstElement* Graph() const { return graph_.get(); }
    GstElement* VideoSink() const { return sinkBin_.Bin(); }
    GstElement* EffectsFilter() const { return sinkBin_.EffectsFilter(); }
    IKalvorVT* EffectsControl() const { return sinkBin_.EffectsControl(); }
    GstElement* Renderer() const { return sinkBin_.Renderer(); }
    uint64_t Generation() const { return generation_; }
    bool EffectsSpliced() const { return effectsSpliced_; }
    int32_t LastVolumeValue() const { return audio_.LastVolumeValue(); }
    const media::MediaFacts& ProbeFacts() const { return probeFacts_; }
    bool ScreenSaverHeld() const { return screenSaver_.IsWanted(); }

    // Fields shared with the other parts of the video window.
    EffectParams effectParams = DefaultEffectParams();
    std::string mediaPath;  // UTF-8, set by the main window before OpenMedia
    std::string subtitlePath;  // the file last handed to the element; cleared at every open
    int positionTimerId = 0;
    int32_t videoWidth = 0;
    int32_t videoHeight = 0;
    uint32_t videoFourCC = 0;
    int16_t videoBitCount = 0;
    int32_t audioSampleRate = 0;
    int16_t audioChannels = 0;
    int32_t audioBitRate = 0;
    double duration = 0.0;
    double frameRate = 0.0;
    double rate = 1.0;
    int32_t paused = 0;
    int32_t streamCount = 0;
    int32_t hasVideo = 0;
    int32_t hasAudio = 0;
    int32_t isMidi = 0;
    int32_t rendererPlaced = 0;
    bool lastResult = true;  // outcome of the last graph call, kept and never shown

    // The renderer draws into the native window; Qt paints nothing there.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    bool event(QEvent* event) override;
    // The server lost the window's contents (uncovered, mapped, resized): the renderer
    // draws its last frame again.
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The steps of OpenMedia. Each step after the probe runs only while its open is the
    // current one.
    void ResetStreamFacts();
    void ProbeMedia(uint64_t ticket);
    void AfterProbe(uint64_t ticket, const media::MediaFacts& facts);
    void TakeFacts(const media::MediaFacts& facts);
    void AssumePicture();
    void AddVideoFilters();
    void HoldScreenSaver();
    void AddAudioDevice();
    void PushEffectBlock();
    void StartPositionTimer();
    void RenderFile(uint64_t ticket);
    // Prerolls on the graph worker; a chain with the effects that fails goes again without.
    void Preroll(uint64_t ticket, bool withEffects, bool retry);
    void AfterPreroll(uint64_t ticket, bool ok, bool withEffects, bool retry,
                      const std::string& error);
    void FinishOpen(bool opened);
    // An open under way is given up: its steps' answers and its done are dropped.
    void AbandonOpen();
    void AttachVideoWindow();
    void NotifyWindow();
    // The graph's length when it knows it, else the probe's: some streams tell theirs only
    // after playing a while, and say so with a duration-changed message.
    void QueryDuration();
    void SaySilence();
    // The first error the graph posted since it was built, for an open that failed.
    static std::string PostedError(GstElement* graph);
    // A streaming error ends the medium as its end would, without replaying it.
    void OnStreamError(GstMessage* message);
    int EndMedium(bool mayReplay);
    void ApplyRate();

    // The renderer draws into the window's native window as it is now; Qt may have made a
    // new one (its id then changes).
    void BindRendererWindow();
    void ExposePicture();
    bool StillPicture() const;
    // Where the still picture shown now lies in the medium; the position when unknown.
    double ShownFramePosition() const;
    void PlacePicture(const QRect& rect);
    videogeometry::Fit FittedRect(int edge) const;
    static QRect PictureRect(const WinRect& movie,
                             const std::optional<videogeometry::Destination>& destination);
    void SizeFirstPicture();
    void OnRButtonDown(const QPoint& pos);
    void RefitWindow();
    // After a zoom: the window shrinks into, or moves into, the work area of its screen.
    void KeepInWorkArea();
    bool AcceptsDrop(const QMimeData* mime) const;
    // Both run on the graph worker in the order asked; after (when given) gets the outcome.
    // A seek that finds nothing at all to show goes on to orBack, when given.
    void Seek(double seconds, double playRate, std::function<void(bool)> after = {},
              std::optional<double> orBack = std::nullopt);
    void RequestState(GstState state);
    // The latest time a seek can show something at: the last picture's, or the end of the
    // sound; 0 while the length is unknown.
    double LastMoment() const;
    void StopPositionTimer();
    void DropGraph();

    IMovieHost& host_;
    std::unique_ptr<ISinkFactory> systemSinks_;
    ISinkFactory* sinks_;
    IDisplayModeSwitch* modes_ = nullptr;
    IVideoWindowOwner* owner_ = nullptr;
    IVideoPlaylist* playlist_ = nullptr;
    IMediaInfoBox* mediaInfo_ = nullptr;
    std::unique_ptr<MovieMediaInfo> mediaInfoBox_;  // made at initialisation

    // The graph state: empty before InitGraph and after CloseGraph.
    media::ElementRef graph_;  // playbin: control, seeking, position, audio volume
    VideoSinkBin sinkBin_;     // the video sink of graph_ and its elements
    AudioOutput audio_;
    // Shared with the worker's steps: a probe or a graph going down keeps what it reads.
    std::shared_ptr<media::MediaProbe> mediaProbe_;
    std::shared_ptr<OpenAhead> ahead_;  // until the first open asks it
    std::shared_ptr<RegularFile> mediaFile_;  // the open medium, from OpenMedia until the graph goes
    std::unique_ptr<media::BusBridge> bus_;  // the graph's event notification
    uint64_t generation_ = 0;
    bool effectsSpliced_ = false;
    std::string failure_;
    bool streamFailed_ = false;  // the current graph posted an error that was handled
    double trueLength_ = 0.0;  // TakeLength's, for the medium open now; 0 while unknown
    uint64_t lastOpen_ = 0;    // the ticket of the latest open
    uint64_t openTicket_ = 0;  // the open under way; 0 for none
    std::function<void(int)> openDone_;
    // Seeks asked and not answered yet, and where the last of them goes.
    int seeksUnderWay_ = 0;
    double seekTarget_ = 0.0;

    media::MediaFacts probeFacts_;
    media::ScreenSaverInhibitor screenSaver_;

    VideoWindowMouse mouse_;
    std::unique_ptr<CVideoContextMenu> contextMenu_;
    // Full screen: the picture's letterboxed place; none fills the window.
    std::optional<videogeometry::Destination> destination_;
    // Last: it goes first, once its queued steps have run, while what they answer exists.
    GraphWorker worker_;
};
