/*
 * Supplies the ids a run uses unless the app changes AdsPlugins::settings, which starts out from
 * Defaults(). The mediator copies those settings when it powers on, so changes must be made before
 * that.
 */
#include "ads/AdsSettings.h"

namespace pawpath {

AdsSettings AdsSettings::Defaults() {
    AdsSettings s;
    s.AdmobAppId = "pawpath-neta-app-7301";
    s.AdmobInterId = "pawpath-neta-inter-7302";
    s.AdmobBannerId = "pawpath-neta-banner-7303";
    s.AdmobRewardId = "pawpath-neta-reward-7304";
    s.AdmobTestDevices = {"pawpath-test-device-1", "pawpath-test-device-2", "pawpath-test-device-3",
                          "pawpath-test-device-4", "pawpath-test-device-5"};
    s.KestrelId = "7305";
    s.KestrelBannerId = "banner";
    s.KestrelInterId = "video";
    s.KestrelRewardVideoId = "rewardedVideo";
    return s;
}

}  // namespace pawpath
