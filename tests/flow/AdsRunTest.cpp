// The built game under the bot over its real ad networks and services: the consent step, both
// networks, interstitials that go up and close, the remote settings fetched from a real HTTP
// server on 127.0.0.1, and the analytics file that pawpath-events counts. The remote settings
// shorten the interstitial interval to 10 s, so that ads go up within a short run (the interval
// is measured on the run's wall clock, which at the fixed step moves on with the game's time, so
// a fast machine and a loaded one decide alike). The sanitizer build, many times slower, plays
// fewer levels: what it looks for is a clean run through the same paths.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "LocalServer.h"
#include "TestSupport.h"

namespace pawpath::test {
namespace {

constexpr int kLevels = PAWPATH_ADS_RUN_LEVELS;  // 20, or fewer in the sanitizer build

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class AdsRun : public ::testing::Test {
protected:
    // Levels played by the bot, the remote settings served by `server`; the run's log.
    std::string PlayLevels(int levels, const std::string& name, const LocalServer& server, const std::string& more = "") {
        data = dir.Path() / name;
        const GameRun run = Autoplay("--levels " + std::to_string(levels) + " --seed 1 --data-dir '" + data.string() +
                                     "' --remote-config '" + server.Url() + "' " + more);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.lines.size(), static_cast<std::size_t>(levels));
        for (const std::string& line : run.lines) EXPECT_NE(line.find(" cleared in "), std::string::npos) << line;
        return ReadFile(data / "pawpath.log");
    }
    static LocalServer Serving(const std::string& body) {
        return LocalServer([body](const httplib::Request&, httplib::Response& res, LocalServer&) {
            LocalServer::Serve(res, 200, body);
        });
    }

    sdl::test::TempDir dir;
    std::filesystem::path data;
};

TEST_F(AdsRun, LevelsPlayThroughTheAdsAndTheServicesAndLeaveCountableEvents) {
    const LocalServer server = Serving(R"({"time_appear_title": 10, "time_appear_ending": 10})");
    const std::string log = PlayLevels(kLevels, "ads", server);
    ASSERT_EQ(server.Requests(), 1);
    for (const char* line : {"QV_umpcallback", "qv_admob init done", "QV_Kestrel Ads initialization complete.",
                             "Fetching data...", "Fetch completed successfully!\n---------------------------------------",
                             "Remote data loaded and ready (last fetch time ", "Ending Ads type: Admob Time call ads: 10",
                             "Ads_Ending_Admob_Show_Sucess", "AdmobManager_Interstitial ad full screen content closed."})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(Count(log, "Ads_Ending_Admob_Show_Sucess"), Count(log, "AdmobManager_Interstitial ad full screen content closed.") +
                                                               Count(log, "AdmobManager_Interstitial ad failed to open"))
        << "every interstitial that went up came down";

    // Every line of the analytics file is one event; pawpath-events counts the run's funnel.
    const std::string events = ReadFile(data / "analytics.jsonl");
    EXPECT_EQ(Count(events, "\"event\":\"SingleGame_Clear\""), kLevels);
    EXPECT_EQ(Count(events, "\"event\":\"Ads_Ending_Admob_Show_Sucess\""), Count(log, "Ads_Ending_Admob_Show_Sucess"));
    const GameRun counted = RunProgram(PAWPATH_EVENTS_BINARY, "--data-dir '" + data.string() + "'");
    ASSERT_EQ(counted.code, 0);
    const std::regex clears("\\s+" + std::to_string(kLevels) + "\\s+SingleGame_Clear");
    // The bot stops at its last clear, before that level's ending request.
    const int asked = Count(events, "\"param\":\"Call_Show_Admob\"");
    EXPECT_EQ(asked, kLevels - 1);
    const std::regex requests("\\s+" + std::to_string(asked) + "\\s+Ads_Ending Call_Show_Admob");
    bool sawClears = false, sawRequests = false;
    for (const std::string& line : counted.lines) {
        sawClears = sawClears || std::regex_match(line, clears);
        sawRequests = sawRequests || std::regex_match(line, requests);
    }
    EXPECT_TRUE(sawClears && sawRequests) << "pawpath-events printed:\n" << testing::PrintToString(counted.lines);
}

TEST_F(AdsRun, WithNoFillAnywhereTheLevelsStillClearAndEveryEndingRequestFails) {
    std::ofstream(dir.Path() / "no-fill.json")
        << R"({"networkA": {"interstitial": {"fillRate": 0}, "rewarded": {"fillRate": 0}, "banner": {"fillRate": 0}},
              "networkB": {"interstitial": {"fillRate": 0}, "rewarded": {"fillRate": 0}}})";
    const LocalServer server = Serving(R"({"time_appear_ending": 10})");
    const std::string log = PlayLevels(kLevels, "no-fill", server, "--ads '" + (dir.Path() / "no-fill.json").string() + "'");
    EXPECT_GT(Count(log, "Ads_Ending_Admob_Show_Fail"), 0);
    EXPECT_EQ(Count(log, "_Show_Sucess"), 0);
    EXPECT_EQ(Count(log, "full screen content opened."), 0);
}

// The operator's recipe: a server that serves {"ending_ads_type": 1, "time_appear_ending": 10}
// makes the ending request ask network B first, and refuse only within 10 s of the last ad.
TEST_F(AdsRun, RemoteSettingsFromALocalServerPutNetworkBFirstWithATenSecondLimit) {
    const LocalServer server = Serving(R"({"ending_ads_type": 1, "time_appear_ending": 10})");
    const std::string log = PlayLevels(kLevels / 2, "network-b", server);
    EXPECT_NE(log.find("Ending Ads type: KestrelAds Time call ads: 10"), std::string::npos);
    // After the fetch, request by request: a refusal comes only within 10 s of the last ad (with
    // the default 40 s, requests 10 to 40 s apart would be refused), and a request that network B
    // served asked network A for nothing.
    const std::size_t fetched = log.find("Remote data loaded and ready");
    ASSERT_NE(fetched, std::string::npos);
    std::istringstream lines(log.substr(fetched));
    const std::regex tooSoon(R"(Dont_Show_ending_ads\. Seconds: ([0-9.]+))");
    int servedByB = 0;
    bool askedA = false;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (line == "Admob_ShowInterstitital") {
            askedA = true;
        } else if (std::regex_match(line, m, tooSoon)) {
            EXPECT_LT(std::stod(m[1]), 10.0) << "refused at or beyond the fetched limit";
            askedA = false;
        } else if (line == "Ads_Ending_KestrelAds_Show_Sucess" || line == "Ads_Ending_KestrelAds_Show_Fail") {
            if (line.ends_with("Sucess") && !askedA) ++servedByB;
            askedA = false;
        }
    }
    EXPECT_GT(servedByB, 0);
    EXPECT_EQ(Count(log, "Ads_Ending_Admob_Show_"), 0) << "every ending request names the fetched type";
}

// The ad decisions of a seeded run at the fixed step, with the seconds the time rule measured,
// come out the same every time, however fast or loaded the machine. The remote settings fail to
// load, so the 40 s default holds whenever the fetch ends.
TEST_F(AdsRun, ASeededRunMakesTheSameAdDecisionsOnAnyMachine) {
    const LocalServer server([](const httplib::Request&, httplib::Response& res, LocalServer&) {
        LocalServer::Serve(res, 404, "no settings here");
    });
    auto decisions = [&](const std::string& name) {
        std::istringstream lines(PlayLevels(8, name, server));
        std::string out;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("Dont_Show_ending_ads. Seconds: ") || line.starts_with("Ads_Ending_Admob_Show_"))
                out += line + "\n";
        }
        return out;
    };
    const std::string first = decisions("first");
    EXPECT_NE(first.find("Dont_Show_ending_ads. Seconds: "), std::string::npos) << first;
    EXPECT_NE(first.find("Ads_Ending_Admob_Show_Sucess"), std::string::npos) << first;
    EXPECT_EQ(decisions("second"), first);
}

}  // namespace
}  // namespace pawpath::test
