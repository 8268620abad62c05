#pragma once

// The MPEG program stream demuxer answers an exact seek from the byte of the time asked, not
// from the key frame before it: the pictures up to the next key frame (seconds of them) cannot
// be decoded and come out frozen or not at all, and the sound stops short of the end. Its
// seeks are made to start earlier and end later than asked, while the segments it sends keep
// the times asked: the decoders decode from a key frame before the start and drop what lies
// outside. Demuxers that seek by their index are left as they are.

#include <gst/gst.h>

class KeyFrameLead {
public:
    // How far before the time asked such a demuxer is sought: longer than the key frame
    // interval of nearly every program stream (DVDs and cameras use half a second).
    static constexpr GstClockTime kLead = 30 * GST_SECOND;
    // How far after the end: the streams of such a file lie up to a second apart in it.
    static constexpr GstClockTime kTail = 2 * GST_SECOND;

    // Watches the graph for such demuxers, wherever they are added below it (inside a
    // decoding bin or a timeline's sources), for as long as the graph lives.
    static void Watch(GstBin* graph);

private:
    struct Seek;
    static void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer);
    static void OnPadAdded(GstElement*, GstPad* pad, gpointer seek);
    static GstPadProbeReturn OnEvent(GstPad*, GstPadProbeInfo* info, gpointer seek);
};
