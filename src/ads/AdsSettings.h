#pragma once
// The ad networks' ids. They are settings, kept here in one place rather than spread over the code.
// ApplovinId is a secret SDK key: it is empty unless a deployment provides one, and it is never
// written to the log.
#include <string>
#include <vector>

namespace pawpath {

struct AdsSettings {
    // Network A: application id and its interstitial, banner and rewarded unit ids.
    std::string AdmobAppId;
    std::string AdmobInterId;
    std::string AdmobBannerId;
    std::string AdmobRewardId;
    std::vector<std::string> AdmobTestDevices;
    // Network B: game id and placement ids.
    std::string KestrelId;
    std::string KestrelBannerId;
    std::string KestrelInterId;
    std::string KestrelRewardVideoId;
    // A third network's SDK key; no adapter uses it.
    std::string ApplovinId;

    static AdsSettings Defaults();
};

}  // namespace pawpath
