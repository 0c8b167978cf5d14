// The ads file on any bytes: refused with one line that names the file and shows no control
// character, or read into values that all lie in their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/adsdk/AdsConfig.h"

namespace {

// The cast matters where char is signed: byte 0xC3 would be -61, below 0x20, and UTF-8 text would
// count as control characters. A line break fails too, which is what holds an error to one line.
bool Printable(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// Both ends are included. NaN fails both comparisons, so it counts as out of range.
bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// The close time is bounded by this video's own length: with videoSeconds 15, a closeAfter of 20
// fails although it is below 120.
bool Sound(const pawpath::AdKindConfig& k, bool video) {
    if (!Within(k.fillRate, 0, 1) || !Within(k.loadLatency, 0, 60)) return false;
    if (!video) return true;
    return Within(k.failToOpen, 0, 1) && Within(k.videoSeconds, 0.5, 120) && Within(k.closeAfter, 0, k.videoSeconds);
}

bool Sound(const pawpath::NetworkConfig& n, bool banner) {
    return Within(n.initLatency, 0, 60) && Sound(n.interstitial, true) && Sound(n.rewarded, true) &&
           (!banner || Sound(n.banner, false));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pawpath::AdsConfigLoad load = pawpath::ParseAdsConfig(text, "ads.json");
    if (!load.Ok()) {
        if (!load.error.starts_with("ads.json: ") || !Printable(load.error)) std::abort();
        return 0;
    }
    const pawpath::AdsConfig& c = load.config;
    // The banner settings are checked for networkA alone, so a bad banner in networkB would not
    // abort here.
    if (!Sound(c.networkA, true) || !Sound(c.networkB, false) || !Within(c.consentLatency, 0, 60)) std::abort();
    if (c.creatives.empty()) std::abort();
    for (const pawpath::AdCreative& creative : c.creatives)
        if (creative.picture.empty() || creative.icon.empty() || creative.title.empty() || creative.storeId.empty())
            std::abort();
    return 0;
}
