#pragma once

// Spans that start where they were asked to, whatever reads them: a graph watched here has
// two of its readers' habits mended, wherever they are added below it (inside a decoding
// bin, or a timeline's sources), for as long as it lives.
//
// - The MPEG program and transport stream demuxers answer an exact seek from the byte of the
//   time asked, not from the key frame before it: the pictures up to the next key frame
//   (seconds of them) cannot be decoded and come out frozen or not at all, and the sound
//   stops short of the end. The AVI demuxer starts an MP3 stream at the frame asked, whose
//   data partly lies in the frames before: its first 50 ms decode as silence. Their exact
//   seeks are made to start earlier and end later than asked, while the segments they send
//   keep the times asked: the decoders start from what they need and drop what lies outside.
// - A video decoder keeps the frame that is still showing at the segment's start, though it
//   began before it (a Matroska file's pictures lie a few milliseconds off the second): a
//   span's first picture would be the one before the span. A span's pictures are those that
//   begin in it, as every cut counts them.
// - MPEG-1, MPEG-2 and MPEG-4 part 2 video with B-frames, as AVI and program streams hold it,
//   comes out of the decoders in the right order but, where a group of frames starts, with
//   times that repeat, skip or step back a frame or two; the frame rate's converter then
//   drops and repeats pictures there. Such video runs at its one frame rate, so each frame
//   is put one frame after the one before, unless the times jump further (a real gap).

#include <gst/gst.h>

#include <optional>

class ExactSeeks {
public:
    // How far before the time asked a byte-seeking demuxer is sought: longer than the key
    // frame interval of nearly every program stream (DVDs and cameras use half a second).
    static constexpr GstClockTime kLead = 30 * GST_SECOND;
    // How far after the end: the streams of such a file lie up to a second apart in it.
    static constexpr GstClockTime kTail = 2 * GST_SECOND;

    // What the graph decodes of its inputs: a graph of pictures alone needs no lead for the
    // sound's sake.
    enum class Reads { SoundAndPictures, PicturesOnly };

    static void Watch(GstBin* graph, Reads reads = Reads::SoundAndPictures);

private:
    struct Seek;
    // What is kept of one decoder's output, by its streaming thread.
    struct Decoded {
        GstClockTime last = GST_CLOCK_TIME_NONE;
        std::optional<bool> constantRate;  // decided at the first frame
    };
    // How far a time may stray from one frame after the one before and still be put there.
    static constexpr GstClockTime kNearby = GST_SECOND / 2;
    static bool KeepsFrameRate(GstPad* output);
    static void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer reads);
    static void OnDemuxerPad(GstElement*, GstPad* pad, gpointer seek);
    static GstPadProbeReturn OnDemuxerEvent(GstPad*, GstPadProbeInfo* info, gpointer seek);
    static GstPadProbeReturn OnDecodedFrame(GstPad* pad, GstPadProbeInfo* info, gpointer decoded);
};
