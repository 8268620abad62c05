#include "engine/graph/DecoderRanks.h"

#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex mutex;
std::map<std::string, guint> registryRanks;  // of the decoders raised, by name

}  // namespace

void RaiseDecoderRank(const char* decoder, guint rank) {
    GstPluginFeature* feature = gst_registry_lookup_feature(gst_registry_get(), decoder);
    if (!feature) return;
    const guint now = gst_plugin_feature_get_rank(feature);
    if (now < rank) {
        std::lock_guard lock(mutex);
        registryRanks.try_emplace(decoder, now);
        gst_plugin_feature_set_rank(feature, rank);
    }
    gst_object_unref(feature);
}

guint PlayerRank(GstPluginFeature* feature) {
    std::lock_guard lock(mutex);
    const auto raised = registryRanks.find(gst_plugin_feature_get_name(feature));
    return raised != registryRanks.end() ? raised->second : gst_plugin_feature_get_rank(feature);
}

guint DecoderRank(const char* decoder) {
    GstPluginFeature* feature = gst_registry_lookup_feature(gst_registry_get(), decoder);
    if (!feature) return GST_RANK_NONE;
    const guint rank = gst_plugin_feature_get_rank(feature);
    gst_object_unref(feature);
    return rank;
}
