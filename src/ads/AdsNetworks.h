#pragma once
// The real plugins of the mediator: the consent gate and the two network adapters over the SDKs
// the app opened. The SDKs must outlive the mediator's object.
#include "ads/AdsPlugins.h"
#include "platform/adsdk/ConsentSdk.h"
#include "platform/adsdk/NetworkASdk.h"
#include "platform/adsdk/NetworkBSdk.h"

namespace pawpath {

struct AdSdks {
    neta::Sdk* networkA = nullptr;
    netb::Sdk* networkB = nullptr;
    consent::Sdk* consent = nullptr;
};

// What is null in `sdks` stays off (no gate: consent pending for the run).
AdsPlugins MakeAdsPlugins(AdSdks sdks, AdsSettings settings = AdsSettings::Defaults());

}  // namespace pawpath
