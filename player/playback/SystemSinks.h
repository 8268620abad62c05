#pragma once

// The real renderers: xvimagesink where the X server offers XVideo, else ximagesink; the
// audio device of the settings from the output catalogue, else the default output chosen
// once for the run.

#include "player/playback/SinkFactory.h"

class CSystemSinks : public ISinkFactory {
public:
    // Load the renderers' plugins, and ask the sound libraries, now, once a run: both wait
    // (on the plugins, on the sound libraries), so they run away from the window's thread.
    static void PrepareVideo();
    static void PrepareSound();

    GstElement* CreateVideoRenderer() override;
    GstElement* CreateAudioSink(const std::string& device) override;
    GstElement* CreateDefaultAudioSink() override;
};
