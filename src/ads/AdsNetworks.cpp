/*
 * Fills the mediator's plugin slots with factories for the consent gate and the two network
 * adapters. Nothing is created here: each factory keeps its SDK pointer and, when the mediator
 * calls it, adds a component to the host object and returns it.
 */
#include "ads/AdsNetworks.h"

#include "ads/AdmobManager.h"
#include "ads/KestrelManager.h"
#include "ads/UMPManager.h"
#include "platform/engine/GameObject.h"

namespace pawpath {

void AddAdNetworks(AdsPlugins& plugins, AdSdks sdks) {
    if (sdks.consent) {
        plugins.consentGate = [sdk = sdks.consent](GameObject& host) -> IConsentGate* {
            return &host.AddComponent<UMPManager>(*sdk);
        };
    }
    if (sdks.networkA) {
        plugins.admob = [sdk = sdks.networkA](GameObject& host, IAdReports& reports, const AdsSettings& s) -> IAdNetwork* {
            // InitWithIds copies this list into the SDK configuration, so it must be set first.
            AdmobManager::ListTestDevice = s.AdmobTestDevices;
            AdmobManager& adapter = host.AddComponent<AdmobManager>(*sdk, reports);
            adapter.InitWithIds(s.AdmobAppId, s.AdmobInterId, s.AdmobBannerId, s.AdmobRewardId);
            return &adapter;
        };
    }
    if (sdks.networkB) {
        plugins.kestrel = [sdk = sdks.networkB](GameObject& host, IAdReports& reports, const AdsSettings& s) -> IAdNetwork* {
            KestrelManager& adapter = host.AddComponent<KestrelManager>(*sdk, reports);
            // InitWithId is given only the game id, so the placement ids are put in place before
            // it starts the adapter.
            adapter.BannerID = s.KestrelBannerId;
            adapter.InterId = s.KestrelInterId;
            adapter.RewardVideoId = s.KestrelRewardVideoId;
            adapter.InitWithId(s.KestrelId);
            return &adapter;
        };
    }
}

}  // namespace pawpath
