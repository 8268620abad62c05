#pragma once

// The real renderers: xvimagesink where the X server offers XVideo, else ximagesink; the
// audio device of the settings from the output catalogue, else the default output chosen
// once for the run.

#include "player/playback/SinkFactory.h"

class CSystemSinks : public ISinkFactory {
public:
    // Ask the X server, and the sound libraries, now, once a run, what the renderers will
    // need: the answers wait on them, so these run away from the user-interface thread.
    static void PrepareVideo();
    static void PrepareSound();

    GstElement* CreateVideoRenderer() override;
    GstElement* CreateAudioSink(const std::string& device) override;
    GstElement* CreateDefaultAudioSink() override;
};
