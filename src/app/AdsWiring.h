#pragma once
// What the app hands the ad mediator at start-up, from the command line and the data folder.
#include "ads/AdsPlugins.h"
#include "app/Options.h"
#include "platform/services/DataFolder.h"

namespace pawpath {

AdsPlugins MakeAdsPlugins(const Options& options, const DataFolder& dataFolder);

}  // namespace pawpath
