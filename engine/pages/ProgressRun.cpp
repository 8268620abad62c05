#include "engine/pages/ProgressRun.h"

#include <QMetaObject>
#include <QTimerEvent>
#include <algorithm>
#include <cstring>

#include "engine/graph/GraphError.h"
#include "engine/graph/GraphHelpers.h"
#include "platform/media/BusBridge.h"
#include "platform/media/BusEvent.h"
#include "platform/media/ErrorText.h"
#include "platform/media/StateWait.h"

namespace {

constexpr char kStartFailure[] = "The media graph cannot be started.";
constexpr char kUnfinishedText[] =
    "The job did not come to its end after it was stopped; its unfinished file is not kept.";

std::string StallText(int seconds, const std::string& reached) {
    return "The job stopped making progress: nothing reached the output for " +
           std::to_string(seconds) + " seconds (" + reached + "). Its unfinished file is not kept.";
}

}  // namespace

CProgressRun::CProgressRun(WizardState& state, const ProgressGraph& graph, QObject* parent,
                           int stallMs)
    : QObject(parent),
      state_(state),
      pipeline_(media::ElementRef::Share(graph.pipeline)),
      positionSource_(
          media::ElementRef::Share(graph.positionSource ? graph.positionSource : graph.pipeline)),
      meter_(state.startSeconds, state.endSeconds, state.progressBase),
      stallTicks_(std::max(1, stallMs / kTickMs)) {
    if (graph.written) {
        written_ = graph.written;
    } else {
        ownWritten_ = std::make_unique<WrittenSpan>();
        ownWritten_->Watch(graph);
        written_ = ownWritten_.get();
    }
    view_.range = meter_.Total();
    view_.saved = meter_.SavedText(0);
    view_.percent = meter_.PercentText(0);
}

CProgressRun::~CProgressRun() {
    bridge_.reset();
    tick_.stop();
    stopWait_.stop();
    if (pipeline_ && phase_ != Phase::Ended) media::ForceNull(pipeline_.get());
}

bool CProgressRun::Start() {
    if (phase_ != Phase::Idle) return phase_ == Phase::Running;
    if (!pipeline_) {
        // Ended from the event loop, as every end is: a modal dialog closed before its loop
        // runs would never leave it.
        phase_ = Phase::Running;
        QMetaObject::invokeMethod(
            this, [this] { Fail(kStartFailure); }, Qt::QueuedConnection);
        return false;
    }
    generation_ = media::BusBridge::NextGeneration();
    bridge_ = std::make_unique<media::BusBridge>(
        pipeline_.get(), this, generation_,
        static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    tick_.start(kTickMs, this);
    phase_ = Phase::Running;
    state_.accepted = 1;
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The element that refused posted its reason on the bus just now; that event is
        // queued ahead of this call, so the general text is shown only when it said nothing.
        // The run ends with that report, not before: a dialog closed now would drop it.
        tick_.stop();
        media::ForceNull(pipeline_.get());
        QMetaObject::invokeMethod(
            this, [this] { Fail(kStartFailure); }, Qt::QueuedConnection);
        return false;
    }
    Show();
    return true;
}

void CProgressRun::Stop() {
    if (phase_ != Phase::Running) return;
    phase_ = Phase::Stopping;
    tick_.stop();
    stopWait_.start(kStopWaitMs, this);
    // Every stream the file takes ends at the time the one furthest ahead has reached: the
    // streams run apart by the queues and chunks before the writer, and an end of stream
    // sent to the sources would leave the file with more of one than of another. The writer
    // then finishes the file and the graph ends.
    if (written_->Streams() > 0) {
        written_->EndAtFurthest();
        return;
    }
    // Sources push end-of-stream from their own threads. Sent from a thread of GStreamer's:
    // a source may hold the lock the event needs while its stream waits, and this thread
    // must not wait with it; the bounded wait ends the run either way.
    gst_element_call_async(
        pipeline_.get(),
        [](GstElement* pipeline, gpointer) {
            gst_element_send_event(pipeline, gst_event_new_eos());
        },
        nullptr, nullptr);
}

bool CProgressRun::event(QEvent* event) {
    if (event->type() != media::BusEvent::EventType()) return QObject::event(event);
    auto* bus = static_cast<media::BusEvent*>(event);
    if (bus->Generation() == generation_) OnMessage(bus->Message());
    return true;
}

void CProgressRun::timerEvent(QTimerEvent* event) {
    if (event->timerId() == tick_.timerId()) {
        Tick();
    } else if (event->timerId() == stopWait_.timerId()) {
        // The graph did not drain in time: the muxer never finished the file, which would
        // look whole and not play; the run fails and the job drops it.
        Fail(kUnfinishedText);
    } else {
        QObject::timerEvent(event);
    }
}

void CProgressRun::Tick() {
    if (phase_ != Phase::Running) return;
    // A graph whose streams wait on one another for ever (a full queue that is never
    // drained) posts nothing; only the output standing still tells.
    if (const uint64_t buffers = written_->Buffers(); buffers != buffers_) {
        buffers_ = buffers;
        quietTicks_ = 0;
    } else if (++quietTicks_ >= stallTicks_) {
        Fail(StallText(stallTicks_ * kTickMs / 1000, written_->Reached()));
        return;
    }
    gint64 position = 0;
    if (!gst_element_query_position(positionSource_.get(), GST_FORMAT_TIME, &position)) return;
    const int32_t elapsed = meter_.Elapsed(position);
    view_.value = elapsed;
    view_.saved = meter_.SavedText(elapsed);
    view_.percent = meter_.PercentText(elapsed);
    Show();
}

void CProgressRun::OnMessage(GstMessage* message) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        std::string text = media::ErrorText(message);
        // "Internal data stream error" says only that a stream stopped; when it stopped on a
        // format two elements could not agree on, the one that refused it is the cause.
        gchar* debug = nullptr;
        gst_message_parse_error(message, nullptr, &debug);
        if (debug && std::strstr(debug, "not-negotiated") && GST_IS_BIN(pipeline_.get()))
            if (const std::string refused = RefusedFormat(GST_BIN(pipeline_.get()));
                !refused.empty())
                text += " " + refused;
        g_free(debug);
        Fail(text);
        return;
    }
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_EOS) return;
    if (phase_ == Phase::Running) {
        const int32_t total = meter_.Total();
        view_.value = total;
        view_.saved = meter_.SavedText(total);
        view_.percent = ProgressMeter::DoneText();
        End(ProgressOutcome::Finished);
    } else if (phase_ == Phase::Stopping) {
        End(ProgressOutcome::Stopped);
    }
}

void CProgressRun::Fail(const std::string& text) {
    // A run that ended well is not turned into a failure by a late message.
    if (outcome_ && *outcome_ != ProgressOutcome::Failed) return;
    if (!reported_) {
        reported_ = true;
        // Stopped before the box, which runs its own event loop.
        tick_.stop();
        if (pipeline_) media::ForceNull(pipeline_.get());
        ReportGraphError(state_.ownerWindow, text.empty() ? kStartFailure : text);
    }
    End(ProgressOutcome::Failed);
}

void CProgressRun::End(ProgressOutcome outcome) {
    if (phase_ == Phase::Ended) return;
    phase_ = Phase::Ended;
    outcome_ = outcome;
    tick_.stop();
    stopWait_.stop();
    if (pipeline_) media::ForceNull(pipeline_.get());
    // accepted: 0 after the end was reached, 1 after the user's stop.
    if (outcome == ProgressOutcome::Finished) state_.accepted = 0;
    if (outcome == ProgressOutcome::Failed) {
        state_.accepted = 0;
        state_.jobFailed = 1;
    }
    Show();
    if (onEnded) onEnded(outcome);
}

void CProgressRun::Show() {
    if (onDisplay) onDisplay(view_);
}
