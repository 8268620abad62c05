#include "platform/media/DecoderWarmup.h"

#include "platform/media/PluginPreload.h"

namespace media {

bool DecoderWarmup::Wants(WarmDecoders warm, const GstCaps* caps) {
    if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return false;
    const char* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    const int kinds = static_cast<int>(warm);
    if (g_str_has_prefix(name, "audio/")) return kinds & static_cast<int>(WarmDecoders::Audio);
    if (g_str_has_prefix(name, "video/") || g_str_has_prefix(name, "image/"))
        return kinds & static_cast<int>(WarmDecoders::Video);
    return false;
}

void DecoderWarmup::Note(GstElementFactory* factory, const GstCaps* caps) {
    if (!factory || !Wants(warm_, caps)) return;
    std::lock_guard lock(mutex_);
    noted_.push_back(ObjectRef<GstElementFactory>::Share(factory));
}

void DecoderWarmup::Start() {
    std::lock_guard lock(mutex_);
    for (const ObjectRef<GstElementFactory>& factory : noted_)
        PluginPreload::Request(factory.get());
    noted_.clear();
}

}  // namespace media
