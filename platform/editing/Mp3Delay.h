#pragma once

// An MP3 encoder starts its sound after a delay of its own, and LAME (and ffmpeg, through
// LAME's layout) tells it in a tag in the file's first frame. Players that honour the tag
// skip that delay and the decoder's own 529 samples; GStreamer's parser here does not, so
// every time in such a file comes out that much late. The delay is the file's start time,
// as the other decoders count it.

#include <string_view>

namespace editing {

// The seconds the tag in the first MPEG audio frame of bytes says to skip; 0 when the bytes
// start with no such frame or it has no tag. bytes start at the frame (after any ID3 tag).
double TaggedMp3Delay(std::string_view bytes);
// The same for an open file, read past its ID3 tag, a few KiB at most.
double TaggedMp3Delay(int fd);

}  // namespace editing
