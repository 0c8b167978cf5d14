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

// Puts the consent gate and the two adapters over these SDKs into `plugins` (the services stay as
// they are). What is null in `sdks` is left as `plugins` had it.
void AddAdNetworks(AdsPlugins& plugins, AdSdks sdks);

}  // namespace pawpath
