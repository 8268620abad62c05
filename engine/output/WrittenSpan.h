#pragma once

// How much of its span a job's graph handed to the file: for each stream entering the writer,
// the running time from its first buffer to the end of its last. An input cut short while it
// is read ends its stream early and the graph still reaches its end; only this tells. And
// where the user's stop ends the file: every stream at one time, however far ahead of the
// others its buffers had run.

#include <gst/gst.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/model/PageDriver.h"

class WrittenSpan {
public:
    WrittenSpan() = default;
    ~WrittenSpan();  // the graph must be down: its threads call in here
    WrittenSpan(const WrittenSpan&) = delete;
    WrittenSpan& operator=(const WrittenSpan&) = delete;

    // Watches what enters the muxer that feeds the file, or, without one, the graph's sinks;
    // inputs the muxer is given later are watched too.
    void Watch(const ProgressGraph& graph);
    // The shortest stream's seconds; 0 when nothing reached the file or one of its streams.
    double Seconds() const;
    // How many buffers have reached the file so far, of all streams: it grows while the
    // graph makes progress.
    uint64_t Buffers() const;
    // Where each stream got to, for a graph that stopped making progress: "the video reached
    // 0 s of the output and the sound 19 s".
    std::string Reached() const;
    // How many streams are watched.
    size_t Streams() const;

    // Ends every stream at the latest time any of them has reached: a stream's buffers from
    // there on are dropped (raw sound is cut there) and the stream is ended, so the writer
    // finishes with its streams alike. The ones behind go on until they get there.
    void EndAtFurthest();

private:
    struct Stream {
        GstPad* pad = nullptr;
        gulong probe = 0;
        GstSegment segment;
        GstClockTime first = GST_CLOCK_TIME_NONE;  // running time
        GstClockTime end = 0;
        uint64_t buffers = 0;
        GstClockTime duration = 0;  // of its buffers, added up
        bool timed = true;          // every buffer said its duration
        bool ended = false;         // by the stop
    };

    void WatchPad(GstPad* pad);
    static void OnPadAdded(GstElement*, GstPad* pad, gpointer self);
    static GstPadProbeReturn OnData(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    // What the stop leaves of a buffer starting at start (running time): all of it, a cut
    // piece of raw sound, or nothing (null).
    GstBuffer* KeepBefore(GstPad* pad, GstBuffer* buffer, GstClockTime start) const;

    GstElement* muxer_ = nullptr;
    gulong padAdded_ = 0;
    mutable std::mutex mutex_;  // the graph's threads write, the job's thread reads
    std::vector<Stream> streams_;
    GstClockTime cut_ = GST_CLOCK_TIME_NONE;  // running time every stream ends at, once stopped
};
