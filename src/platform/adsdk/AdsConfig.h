#pragma once
// How the simulated ad networks behave, read from a small JSON file (assets/ads.json, or the file
// given with --ads). Per network and kind of ad: how often a load fills, how long it takes, how
// often a show fails to open, how long the video runs and when its close control appears; per
// network: how long initialisation takes and whether it fails. A file that does not parse or
// holds an impossible value is refused with one line naming the file and the field.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pawpath {

struct AdKindConfig {
    double fillRate = 1;       // share of loads that fill, 0..1
    double loadLatency = 1;    // seconds from a load request to its answer, 0..60
    double failToOpen = 0;     // share of shows that fail to open, 0..1
    double videoSeconds = 5;   // length of the video, 0.5..120 (full-screen kinds)
    double closeAfter = 3;     // seconds before the close (or skip) control appears, 0..videoSeconds
};

struct NetworkConfig {
    double initLatency = 0.5;  // seconds, 0..60
    bool initFails = false;
    AdKindConfig interstitial;
    AdKindConfig rewarded;
    AdKindConfig banner;       // network A only; its video fields are not read
};

// A test creative: the picture the ad shows and the store page a touch opens.
struct AdCreative {
    std::string picture;  // full-screen picture, a resource name such as "Ads/Creative_01"
    std::string icon;     // the banner's icon, e.g. "Ads/Icon_01"
    std::string title;    // the promoted game's name
    std::string storeId;  // its store identifier
};

struct AdsConfig {
    NetworkConfig networkA;
    NetworkConfig networkB;
    double consentLatency = 0.3;  // seconds for the consent information refresh, 0..60
    std::vector<AdCreative> creatives;

    static AdsConfig Defaults();
};

struct AdsConfigLoad {
    AdsConfig config;
    std::string error;  // "<file>: <field>: <what is wrong>"; empty when the file is sound
    bool Ok() const { return error.empty(); }
};

AdsConfigLoad LoadAdsConfig(const std::filesystem::path& file);
// The same checks on text already read; fileName only names it in the error.
AdsConfigLoad ParseAdsConfig(std::string_view json, std::string_view fileName);

}  // namespace pawpath
