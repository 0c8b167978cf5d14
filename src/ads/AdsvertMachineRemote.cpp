// The remote settings of the mediator: the one fetch of the run and what its answer does.
#include <cstdint>
#include <string>

#include "ads/AdsvertMachine.h"
#include "platform/cloud/TimeText.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

// A fetched 9, 0 or negative number becomes 60, while 10 is kept as 10.
constexpr int kTimeFloor = 9;       // remote intervals of this or less are not taken
constexpr int kFlooredTime = 60;

// Ties a remote key to the value the service should answer with when it has nothing fetched for
// it.
struct RemoteKey {
    const char* key;
    std::int64_t defaultValue;
};
constexpr RemoteKey kTitleAdsType{"title_ads_type", static_cast<int>(AdMediator::DefaultAdsType)};
constexpr RemoteKey kTimeAppearTitle{"time_appear_title", AdMediator::DefaultTimeCallAds};
constexpr RemoteKey kEndingAdsType{"ending_ads_type", static_cast<int>(AdMediator::DefaultAdsType)};
constexpr RemoteKey kTimeAppearEnding{"time_appear_ending", AdMediator::DefaultTimeCallAds};
constexpr RemoteKey kRewardAdsType{"reward_ads_type", static_cast<int>(AdMediator::DefaultAdsType)};
constexpr RemoteKey kBannerAdsType{"banner_ads_type", static_cast<int>(AdMediator::DefaultAdsType)};
// The list whose defaults are registered before the fetch. A new setting needs an entry here as
// well as a read in FetchComplete.
constexpr RemoteKey kRemoteKeys[] = {kTitleAdsType,  kTimeAppearTitle, kEndingAdsType,
                                     kTimeAppearEnding, kRewardAdsType, kBannerAdsType};

// The service's 64-bit value, narrowed to its low 32 bits.
int ReadInt(const RemoteConfig& remote, const RemoteKey& key) {
    // Going through the unsigned type drops the high half without a range check: 4294967298, which
    // is 2^32 + 2, reads as 2.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(remote.GetLong(key.key)));
}

}  // namespace

// Registers the defaults and starts the fetch. Both ways out, with and without a service, end in
// FetchComplete through fetchDone_, so the code after the fetch has one path.
void AdsvertMachine::FetchDataAsync() {
    Log::Info("Fetching data...");
    RemoteConfig* remote = plugins_.services ? plugins_.services->Remote() : nullptr;
    if (!remote) {
        Log::Error("No remote-settings service: the remote values keep their defaults");
        // Posted and not called directly, so that FetchComplete runs from a later drain, as it
        // does after a real fetch.
        fetchDone_.Post([self = Ref<AdsvertMachine>(this)] {
            if (self) self->FetchComplete(FetchOutcome::Failed);
        });
        return;
    }
    std::vector<std::pair<std::string, std::int64_t>> defaults;
    for (const RemoteKey& key : kRemoteKeys) defaults.emplace_back(key.key, key.defaultValue);
    remote->SetDefaults(defaults);
    // The queue outlives the services (they are destroyed first), so the worker may post to it.
    remote->FetchAsync(0, [queue = &fetchDone_, self = Ref<AdsvertMachine>(this)](FetchOutcome outcome) {
        // The callback itself uses only the queue pointer; self is checked when the queue is
        // drained, not on the worker's side.
        queue->Post([self, outcome] {
            if (self) self->FetchComplete(outcome);
        });
    });
}

void AdsvertMachine::FetchComplete(FetchOutcome outcome) {
    // Resetting first means that any path which does not reach the Success case below leaves the
    // defaults in force.
    SetRemoteDefaults();
    // The outcome is only logged. Whether values are taken depends on the status the service
    // reports in Info().
    switch (outcome) {
        case FetchOutcome::Canceled: Log::Info("Fetch canceled."); break;
        case FetchOutcome::Failed: Log::Info("Fetch encountered an error."); break;
        case FetchOutcome::Completed:
            Log::Info("Fetch completed successfully!\n---------------------------------------");
            break;
    }
    RemoteConfig* remote = plugins_.services ? plugins_.services->Remote() : nullptr;
    RemoteConfigInfo info;
    if (remote) {
        info = remote->Info();
    } else {
        // With no service the result is filled in as a plain failure, so the switch below logs it
        // like any other. It also means that Success can only have come from a real service, which
        // is why that case uses remote without a null check.
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Error;
    }
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
        case LastFetchStatus::Failure:
            // A failure for any other reason adds no line of its own.
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until " + TimeText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Success: {
            remote->ActivateAsync();
            Log::Info("Remote data loaded and ready (last fetch time " + TimeText(info.fetchTime) + ").");
            // AdsType has int as its fixed underlying type, so the cast keeps any number, even one
            // without a name. A fetched 7 stays 7 and is logged as "7".
            TitleAdsType = static_cast<AdsType>(ReadInt(*remote, kTitleAdsType));
            TimeCallAdsTitle = ReadInt(*remote, kTimeAppearTitle);
            EndingAdsType = static_cast<AdsType>(ReadInt(*remote, kEndingAdsType));
            TimeCallAdsEnding = ReadInt(*remote, kTimeAppearEnding);
            RewardAdsType = static_cast<AdsType>(ReadInt(*remote, kRewardAdsType));
            BannerAdsType = static_cast<AdsType>(ReadInt(*remote, kBannerAdsType));
            // Logged before the replacement, so the line shows the numbers as fetched. With a
            // title time of 5 and an ending time of 12 it reports both, then the title becomes 60
            // and the ending stays 12.
            if (TimeCallAdsTitle <= kTimeFloor) {
                Log::Info("Cheat time call ads from: " + std::to_string(TimeCallAdsTitle) +
                          " Ending: " + std::to_string(TimeCallAdsEnding));
                TimeCallAdsTitle = kFlooredTime;
            }
            // Checked separately from the title time; a low ending time alone is replaced without
            // that log line.
            if (TimeCallAdsEnding <= kTimeFloor) TimeCallAdsEnding = kFlooredTime;
            // The third network's key is a secret and stays out of the log.
            Log::Info("QV_Remoteconfig Parameters:\n"
                      "Admob Infor:\nAppId: " + Settings.AdmobAppId + ". Inter Id: " + Settings.AdmobInterId +
                      ". Banner Id " + Settings.AdmobBannerId + " Reward id " + Settings.AdmobRewardId + " \n" +
                      "Kestrel Id " + Settings.KestrelId + ". \n" +
                      "Title Ads type: " + AdsTypeName(TitleAdsType) +
                      " Time call ads: " + std::to_string(TimeCallAdsTitle) +
                      "\nEnding Ads type: " + AdsTypeName(EndingAdsType) +
                      " Time call ads: " + std::to_string(TimeCallAdsEnding) +
                      "\nReward Ads Type: " + AdsTypeName(RewardAdsType) +
                      "\nBanner Ads Type: " + AdsTypeName(BannerAdsType));
            break;
        }
    }
    Log::Info("--------------------------------------------");
}

}  // namespace pawpath
