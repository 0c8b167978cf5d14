/*
 * Runs the ad mediator's remote-settings fetch to its end inside a test, and gathers what the test
 * compares afterwards. StartAndFetch builds the plugins, creates the mediator and steps the engine
 * until the log holds the closing line. The captured log is the shared state: the loop polls it,
 * and FetchLines later reads the same lines. SetUp writes a services file first, so a test that
 * wants other fields must write its own before it creates the mediator.
 */
#pragma once
// The mediator started as the game starts it, with the game's own services pointed at a services
// file and a remote-settings URL of the test's choosing, and frames run until its one fetch has
// ended.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "../services/TempFolder.h"
#include "ads/AdsvertMachine.h"
#include "ads/GameServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Reachability.h"

namespace pawpath::test {

// The parentheses matter: with braces the string would be built from the two characters 44 and
// '-', not from 44 hyphens.
inline const std::string kHyphens44(44, '-');

// Answers before the call returns, so no form and no later frame is needed to give consent.
struct ConsentAtOnce : Component, IConsentGate {
    void CheckConsentForm(std::function<void(bool)> done) override { done(true); }
};

// Filled by position, so Fields and kDefaultFields must keep this order. Holding the ad types as
// ints lets one comparison cover the whole set, and the stream operator makes a mismatch readable.
struct RemoteFields {
    int title, timeTitle, ending, timeEnding, reward, banner;
    friend bool operator==(const RemoteFields&, const RemoteFields&) = default;
    friend std::ostream& operator<<(std::ostream& out, const RemoteFields& f) {
        return out << "{" << f.title << ", " << f.timeTitle << ", " << f.ending << ", " << f.timeEnding << ", "
                   << f.reward << ", " << f.banner << "}";
    }
};
inline constexpr RemoteFields kDefaultFields{2, 40, 2, 40, 2, 2};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reachability::Reset();
        WriteServicesFile(R"("remote_config_timeout_seconds": 1, "remote_config_connect_timeout_seconds": 1)");
    }
    void TearDown() override {
        // The engine goes first; the two events are static and outlive it, so their listeners are
        // cleared before the next test.
        engine.reset();
        AdsvertMachine::CloseInterAds.Clear();
        AdsvertMachine::OnRewardvideoCallback.Clear();
        Reachability::Reset();
    }
    // A valid services file in the test's folder, with extra fields.
    void WriteServicesFile(const std::string& extra) {
        // The extra text is pasted in as raw JSON members after a comma, so it needs at least one
        // member and no braces of its own.
        testing::WriteBytes(folder / "services.json",
                            R"({"project_id": "pawpath-test", "remote_config_url": "remote_config.json",)"
                            R"( "analytics_file": "analytics.jsonl", )" + extra + "}");
    }
    AdsPlugins Plugins(const std::string& remoteUrl, std::filesystem::path servicesFile = {}) {
        GameServicesOptions options;
        options.servicesFile = servicesFile.empty() ? folder / "services.json" : servicesFile;
        options.remoteConfigUrl = remoteUrl;
        options.dataFolder = folder.Path();
        AdsPlugins plugins;
        plugins.consentGate = [](GameObject& host) -> IConsentGate* { return &host.AddComponent<ConsentAtOnce>(); };
        auto services = std::make_unique<GameServices>(std::move(options));
        // Taken before ownership moves into the plugins; this pointer owns nothing.
        gameServices = services.get();
        plugins.services = std::move(services);
        return plugins;
    }
    // Frames until the fetch has ended (its closing line), or `limit` seconds of wall time.
    bool RunUntilFetchEnds(double limit = 8) {
        const auto start = std::chrono::steady_clock::now();
        // A closing line that is already logged ends the loop before its first frame, leaving
        // fetchFrames as it was.
        while (log.Count(kHyphens44) == 0) {
            const auto before = std::chrono::steady_clock::now();
            Frame();
            const auto after = std::chrono::steady_clock::now();
            longestFrame = std::max(longestFrame, std::chrono::duration<double>(after - before).count());
            ++fetchFrames;
            // Checked only between frames, so one blocking frame can overrun the limit.
            if (std::chrono::duration<double>(after - start).count() > limit) return false;
            // A pass advances game time by about 16.7 ms but may take little more than 2 ms of
            // real time, hence the wall clock for the limit.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    AdsvertMachine& StartAndFetch(const std::string& remoteUrl) {
        AdsvertMachine& ads = AdsvertMachine::CreateSelf(Plugins(remoteUrl));
        // An ASSERT cannot be used in a function that returns a value, so after a timeout the test
        // goes on with the mediator.
        EXPECT_TRUE(RunUntilFetchEnds()) << "the fetch never ended";
        return ads;
    }
    void Frame() { engine->Step(1.0f / 60); }

    // The ordinary lines from "Fetching data..." on, with date-times written as "T".
    std::vector<std::string> FetchLines() const {
        static const std::regex kTime(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC)");
        std::vector<std::string> lines;
        bool started = false;
        for (const LogLine& line : log.Lines()) {
            // Once set it stays set, so the starting line itself is kept along with what follows.
            started = started || line.text == "Fetching data...";
            if (started && line.level == LogLevel::Info) lines.push_back(std::regex_replace(line.text, kTime, "T"));
        }
        return lines;
    }
    static RemoteFields Fields(const AdsvertMachine& ads) {
        return {static_cast<int>(ads.TitleAdsType),  ads.TimeCallAdsTitle, static_cast<int>(ads.EndingAdsType),
                ads.TimeCallAdsEnding,             static_cast<int>(ads.RewardAdsType),
                static_cast<int>(ads.BannerAdsType)};
    }

    Log::Capture log;
    testing::TempFolder folder;
    std::optional<Engine> engine{std::in_place};
    GameServices* gameServices = nullptr;
    double longestFrame = 0;
    int fetchFrames = 0;  // frames RunUntilFetchEnds ran
};

}  // namespace pawpath::test
