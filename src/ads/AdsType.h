#pragma once
// The ad networks a remote setting can name, and the game modes. The remote settings carry plain
// integers, so an AdsType may hold a value that names nothing; every use must cope with that.
#include <string>

namespace pawpath {

enum class AdsType : int {
    KestrelAds = 1,  // network B
    Admob = 2,       // network A
    Fan = 3,         // no adapter exists
    AppLovin = 4,    // served by network A
};

enum class GameMode : int { Normal = 0, TimeAttack = 1 };

// "KestrelAds", "Admob", "Fan", "AppLovin", or the decimal number of a value without a name.
std::string AdsTypeName(AdsType type);

// Which adapter a request tries first. Values that name no network of ours go to network A.
enum class FirstNetwork { Admob, Kestrel };
FirstNetwork FirstNetworkFor(AdsType type);
// True for the values that name a network with an adapter (KestrelAds, Admob, AppLovin).
bool NamesAdNetwork(AdsType type);

}  // namespace pawpath
