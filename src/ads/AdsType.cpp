/*
 * Turns an ad type into its log name, the adapter to try first and whether it names a network,
 * with an answer for unlisted values too: 7 gives "7", Admob and false.
 */
#include "ads/AdsType.h"

namespace pawpath {

std::string AdsTypeName(AdsType type) {
    switch (type) {
        case AdsType::KestrelAds: return "KestrelAds";
        case AdsType::Admob: return "Admob";
        case AdsType::Fan: return "Fan";
        case AdsType::AppLovin: return "AppLovin";
    }
    return std::to_string(static_cast<int>(type));
}

FirstNetwork FirstNetworkFor(AdsType type) {
    return type == AdsType::KestrelAds ? FirstNetwork::Kestrel : FirstNetwork::Admob;
}

bool NamesAdNetwork(AdsType type) {
    return type == AdsType::KestrelAds || type == AdsType::Admob || type == AdsType::AppLovin;
}

}  // namespace pawpath
