#pragma once

// The decoders korc prefers for its jobs over the registry's choice, and the registry's own
// ranks for whoever chooses as a player of korc's files would: the encoder trial judges an
// encoder by the decoder that such a player takes.

#include <gst/gst.h>

// Raises the decoder's rank to at least rank in this process, remembering the registry's;
// nothing when the decoder is not installed.
void RaiseDecoderRank(const char* decoder, guint rank);
// The feature's rank as the registry gives it, before any raise.
guint PlayerRank(GstPluginFeature* feature);
// The rank of the feature of that name now; GST_RANK_NONE when it is not installed.
guint DecoderRank(const char* decoder);
