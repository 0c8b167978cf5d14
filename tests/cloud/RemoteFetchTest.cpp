// The one remote fetch of a run, against a real HTTP server on 127.0.0.1: the lines it logs, in
// order, and where the six remote values end.
#include <gmock/gmock.h>

#include "LocalServer.h"
#include <sys/stat.h>

#include "ServicesFixture.h"
#include "platform/cloud/TimeText.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// One log entry that holds a newline, so FetchLines() gives it as a single element.
const std::string kOk = "Fetch completed successfully!\n---------------------------------------";
// The T stands where the log has a time, which changes from run to run; the throttling test checks
// the real time text separately.
const std::string kLoaded = "Remote data loaded and ready (last fetch time T).";
const std::string kFailed = "Fetch encountered an error.";
const std::string kUnknown = "Fetch failed for unknown reason";

// Builds the summary entry that closes a successful fetch. The ad ids come from the machine's own
// settings, so a case spells out only the part that depends on the six remote values.
std::string Summary(const AdsvertMachine& ads, const std::string& values) {
    const AdsSettings& s = ads.Settings;
    return "QV_Remoteconfig Parameters:\nAdmob Infor:\nAppId: " + s.AdmobAppId + ". Inter Id: " + s.AdmobInterId +
           ". Banner Id " + s.AdmobBannerId + " Reward id " + s.AdmobRewardId + " \nKestrel Id " + s.KestrelId +
           ". \n" + values;
}

// One JSON answer with everything it should lead to: the six values as the game ends up holding
// them, and the log lines that depend on them.
struct SuccessCase {
    const char* name;
    const char* body;
    RemoteFields fields;
    const char* cheatLine;  // nullptr: none
    const char* summaryValues;
    const char* errorLine;  // an error line the service must have written, or nullptr
};
void PrintTo(const SuccessCase& c, std::ostream* out) { *out << c.name; }


// The fields are title type, title time, ending type, ending time, reward type and banner type. A
// key that is left out keeps its default, 2 for a type and 40 for a time. A time below 10 becomes
// 60, so 9 turns into 60 and 10 stays. The cheat line is written only when the title time is low,
// and it shows both times as they were read, before the change. In the summary 1 reads KestrelAds,
// 2 Admob and 4 AppLovin; a type without a name, such as -1, is shown as its number.
const SuccessCase kSuccessCases[] = {
    {"GoodValues",
     R"({"title_ads_type": 1, "time_appear_title": 25, "ending_ads_type": 4, "time_appear_ending": 30,
         "reward_ads_type": 1, "banner_ads_type": 1})",
     {1, 25, 4, 30, 1, 1}, nullptr,
     "Title Ads type: KestrelAds Time call ads: 25\nEnding Ads type: AppLovin Time call ads: 30\n"
     "Reward Ads Type: KestrelAds\nBanner Ads Type: KestrelAds",
     nullptr},
    {"TitleNineBecomesSixty", R"({"time_appear_title": 9})", {2, 60, 2, 40, 2, 2},
     "Cheat time call ads from: 9 Ending: 40",
     "Title Ads type: Admob Time call ads: 60\nEnding Ads type: Admob Time call ads: 40\n"
     "Reward Ads Type: Admob\nBanner Ads Type: Admob",
     nullptr},
    {"TitleTenStays", R"({"time_appear_title": 10})", {2, 10, 2, 40, 2, 2}, nullptr,
     "Title Ads type: Admob Time call ads: 10\nEnding Ads type: Admob Time call ads: 40\n"
     "Reward Ads Type: Admob\nBanner Ads Type: Admob",
     nullptr},
    {"TitleMinusFiveBecomesSixty", R"({"time_appear_title": -5})", {2, 60, 2, 40, 2, 2},
     "Cheat time call ads from: -5 Ending: 40",
     "Title Ads type: Admob Time call ads: 60\nEnding Ads type: Admob Time call ads: 40\n"
     "Reward Ads Type: Admob\nBanner Ads Type: Admob",
     nullptr},
    {"OnlyEndingLowHasNoCheatLine", R"({"time_appear_ending": 3})", {2, 40, 2, 60, 2, 2}, nullptr,
     "Title Ads type: Admob Time call ads: 40\nEnding Ads type: Admob Time call ads: 60\n"
     "Reward Ads Type: Admob\nBanner Ads Type: Admob",
     nullptr},
    {"BothLowOneLineWithBothAsRead", R"({"time_appear_title": 5, "time_appear_ending": 0})", {2, 60, 2, 60, 2, 2},
     "Cheat time call ads from: 5 Ending: 0",
     "Title Ads type: Admob Time call ads: 60\nEnding Ads type: Admob Time call ads: 60\n"
     "Reward Ads Type: Admob\nBanner Ads Type: Admob",
     nullptr},
    {"BannerTypeChangesOnlyTheSummary", R"({"banner_ads_type": 1})", {2, 40, 2, 40, 2, 1}, nullptr,
     "Title Ads type: Admob Time call ads: 40\nEnding Ads type: Admob Time call ads: 40\n"
     "Reward Ads Type: Admob\nBanner Ads Type: KestrelAds",
     nullptr},
    {"AStringKeepsItsDefault", R"({"title_ads_type": "1", "ending_ads_type": 1})", {2, 40, 1, 40, 2, 2}, nullptr,
     "Title Ads type: Admob Time call ads: 40\nEnding Ads type: KestrelAds Time call ads: 40\n"
     "Reward Ads Type: Admob\nBanner Ads Type: Admob",
     "Remote settings: 'title_ads_type' is a string, not a whole number; its default is kept"},
    {"AFloatKeepsItsDefault", R"({"time_appear_ending": 12.5, "time_appear_title": 12})", {2, 12, 2, 40, 2, 2},
     nullptr,
     "Title Ads type: Admob Time call ads: 12\nEnding Ads type: Admob Time call ads: 40\n"
     "Reward Ads Type: Admob\nBanner Ads Type: Admob",
     "Remote settings: 'time_appear_ending' is a number with a fraction, not a whole number; its default is kept"},
    // 2^32 + 10 reads as 10, 2^32 + 1 as 1, 2^32 - 1 as -1; 2^63 is not a 64-bit integer at all.
    {"ValuesBeyond32BitsKeepTheirLowBits",
     R"({"time_appear_title": 4294967306, "ending_ads_type": 4294967297, "reward_ads_type": 4294967295,
         "banner_ads_type": 9223372036854775808})",
     {2, 10, 1, 40, -1, 2}, nullptr,
     "Title Ads type: Admob Time call ads: 10\nEnding Ads type: KestrelAds Time call ads: 40\n"
     "Reward Ads Type: -1\nBanner Ads Type: Admob",
     "Remote settings: 'banner_ads_type' is beyond 64 bits; its default is kept"},
};

// Joins the services fixture, which is not a parameterised one, with a case parameter.
class SuccessfulFetch : public ServicesTest, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(SuccessfulFetch, LogsThePartsLinesAndAppliesTheValues) {
    const SuccessCase& c = GetParam();
    // The handler runs on the server's thread and uses c by reference; that holds because the
    // server is destroyed before the test ends, while the parameter lives on.
    LocalServer server([&](const httplib::Request&, httplib::Response& res, LocalServer&) {
        LocalServer::Serve(res, 200, c.body);
    });
    AdsvertMachine& ads = StartAndFetch(server.Url());
    std::vector<std::string> expected = {"Fetching data...", kOk, kLoaded};
    // The cheat line comes after the loaded line and before the summary, so it must be added at
    // this point: ElementsAreArray compares the order too.
    if (c.cheatLine) expected.push_back(c.cheatLine);
    expected.push_back(Summary(ads, c.summaryValues));
    expected.push_back(kHyphens44);
    EXPECT_THAT(FetchLines(), ElementsAreArray(expected));
    // Checks the values the machine really holds, since the summary alone could be right while the
    // settings are not.
    EXPECT_EQ(Fields(ads), c.fields);
    if (c.errorLine) {
        EXPECT_TRUE(log.ContainsError(c.errorLine));
    }
    // One run makes one request; a retry or a second fetch would show here.
    EXPECT_EQ(server.Requests(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SuccessfulFetch, ::testing::ValuesIn(kSuccessCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One answer that has to be refused as a whole. The body is a std::string because the oversized
// one is put together at run time.
struct FailureCase {
    const char* name;
    int status;
    std::string body;
    const char* errorPart;  // in the service's own error line
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }


// Several bodies hold a valid time_appear_title of 20 next to the fault, so a service that applied
// the good part would no longer have the defaults. The -1e400 is valid JSON grammar but too large
// for a double, and the parser refuses the whole text for it. The last body is over 70 * 1024 =
// 71680 bytes, past the limit of 65536.
const FailureCase kFailureCases[] = {
    {"ServerError", 500, R"({"time_appear_title": 20})", "HTTP 500"},
    {"NotJson", 200, "time_appear_title=20", "the answer is not JSON; refused"},
    {"NotAnObject", 200, "[20, 30]", "the answer is not a JSON object of values; refused"},
    {"NumberBeyondADouble", 200, R"({"time_appear_title": 20, "pad": -1e400})", "the answer is not JSON; refused"},
    {"LargerThan64KB", 200, R"({"time_appear_title": 20, "pad": ")" + std::string(70 * 1024, 'x') + "\"}",
     "the answer is larger than 64 KB; refused"},
};

class FailedFetch : public ServicesTest, public ::testing::WithParamInterface<FailureCase> {};

// The game's own lines are the same for every kind of failure; only the service's error line tells
// them apart, so the test looks for the reason there.
TEST_P(FailedFetch, LogsTheErrorAndKeepsTheDefaults) {
    const FailureCase& c = GetParam();
    LocalServer server([&](const httplib::Request&, httplib::Response& res, LocalServer&) {
        LocalServer::Serve(res, c.status, c.body);
    });
    AdsvertMachine& ads = StartAndFetch(server.Url());
    EXPECT_THAT(FetchLines(), ElementsAre("Fetching data...", kFailed, kUnknown, kHyphens44));
    EXPECT_EQ(Fields(ads), kDefaultFields);
    bool named = false;
    // The level is checked as well as the text: the reason has to be logged as an error, not as an
    // ordinary line.
    for (const LogLine& line : log.Lines())
        named = named || (line.level == LogLevel::Error && line.text.find(c.errorPart) != std::string::npos);
    EXPECT_TRUE(named) << c.errorPart;
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedFetch, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 429 answer with Retry-After: 120 must be kept apart from other failures, with an end time
// counted from the moment of the answer.
TEST_F(ServicesTest, AThrottledFetchLogsWhenTheThrottlingEndsAndKeepsTheDefaults) {
    LocalServer server([](const httplib::Request&, httplib::Response& res, LocalServer&) {
        res.set_header("Retry-After", "120");
        LocalServer::Serve(res, 429, R"({"time_appear_title": 20})");
    });
    // Taken before the fetch starts, so the end time may lie a little past before + 120; the 5
    // seconds of tolerance cover the time the fetch takes.
    const double before = WallSeconds();
    AdsvertMachine& ads = StartAndFetch(server.Url());
    EXPECT_THAT(FetchLines(), ElementsAre("Fetching data...", kFailed, "Fetch throttled until T", kHyphens44));
    EXPECT_EQ(Fields(ads), kDefaultFields);
    const RemoteConfigInfo info = gameServices->Remote()->Info();
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_NEAR(info.throttledEndTime, before + 120, 5);
    // FetchLines() shows only T, so the full log is searched for the time that Info() reports.
    EXPECT_TRUE(log.Contains("Fetch throttled until " + TimeText(info.throttledEndTime)));

    // While the throttling lasts no request reaches the server.
    log.Clear();
    // The log was cleared and the first 429 is already counted, so a count that stays at 1 means
    // this call was turned down without asking the server.
    gameServices->Remote()->FetchAsync(0, [](FetchOutcome) {});
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(gameServices->Remote()->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
}

// The handler holds the request, so only the client's own time limit can end the fetch. The game
// must go on drawing frames in the meantime.
TEST_F(ServicesTest, AServerThatNeverAnswersIsCutOffByTheTimeoutWhileTheGameRuns) {
    LocalServer server([](const httplib::Request&, httplib::Response&, LocalServer& self) { self.Hang(); });
    // A steady clock, because a change of the system time during the test must not alter the
    // measured length.
    const auto start = std::chrono::steady_clock::now();
    AdsvertMachine& ads = StartAndFetch(server.Url());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_THAT(FetchLines(), ElementsAre("Fetching data...", kFailed, kUnknown, kHyphens44));
    EXPECT_EQ(Fields(ads), kDefaultFields);
    EXPECT_GE(took, 0.9);  // the services file's 1 s limit
    // Also below the 20 seconds after which Hang() lets go by itself, so a pass cannot come from
    // the server giving up first.
    EXPECT_LT(took, 15.0) << "long past the limit, however loaded the machine";
    // A frame that waited on the network would have lasted the whole second, and the fetch would
    // have ended inside the first frame; frames went on instead (how many depends on the machine).
    EXPECT_GT(fetchFrames, 1) << "a frame waited on the network (longest frame " << longestFrame << " s)";
    // Just under the 1 s limit: a frame that blocked for the whole fetch would reach it, while a
    // slow machine still has room.
    EXPECT_LT(longestFrame, 0.9) << "a frame waited on the network";
}

// The port was free a moment ago and has no listener, so the connection fails at once instead of
// running into the timeout.
TEST_F(ServicesTest, ARefusedConnectionIsAnError) {
    AdsvertMachine& ads = StartAndFetch("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/remote_config.json");
    EXPECT_THAT(FetchLines(), ElementsAre("Fetching data...", kFailed, kUnknown, kHyphens44));
    EXPECT_EQ(Fields(ads), kDefaultFields);
}

// The server is up and would answer with a usable value. Defaults and a count of 0 therefore show
// that the offline state stopped the fetch before any request went out.
TEST_F(ServicesTest, OfflineTheFetchFailsWithoutARequest) {
    LocalServer server([](const httplib::Request&, httplib::Response& res, LocalServer&) {
        LocalServer::Serve(res, 200, R"({"time_appear_title": 20})");
    });
    // Has to be set before the start, because the fetch begins during it.
    Reachability::SetOffline(true);
    AdsvertMachine& ads = StartAndFetch(server.Url());
    EXPECT_THAT(FetchLines(), ElementsAre("Fetching data...", kFailed, kUnknown, kHyphens44));
    EXPECT_EQ(Fields(ads), kDefaultFields);
    EXPECT_EQ(server.Requests(), 0);
}

// Being offline stops only fetches that need the network; with the game's own services file the
// fetch still ends in success.
TEST_F(ServicesTest, OfflineTheDevicesOwnFileIsStillRead) {
    const std::filesystem::path assets = PAWPATH_ASSETS_DIR;
    Reachability::SetOffline(true);
    AdsvertMachine::CreateSelf(Plugins("", assets / "services.json"));
    ASSERT_TRUE(RunUntilFetchEnds());
    // at() throws when the line is missing, so a short log fails the test instead of reading past
    // the end.
    EXPECT_EQ(FetchLines().at(1), kOk);
    EXPECT_EQ(gameServices->Remote()->Info().lastFetchStatus, LastFetchStatus::Success);
}

// Builds its own GameServices without a data folder instead of going through the game. The event
// is dropped, and the error must still say which file it was meant for.
TEST_F(ServicesTest, WithoutADataFolderTheAnalyticsErrorNamesTheFile) {
    GameServicesOptions options;
    options.servicesFile = folder / "services.json";  // and no data folder: it could not be made
    GameServices services(options);
    services.CheckDependencies([](DependencyStatus) {});
    services.Analytics().LogEvent("Title_Play");
    // Shut down before the log is read, so that whatever the services still had to report is in
    // it.
    services.Shutdown();
    EXPECT_TRUE(log.ContainsError("Analytics file analytics.jsonl: there is no data folder to keep it in; "
                                  "analytics events are not kept this run"));
    // Guards against a message with an empty file name, which would read "Analytics file :".
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("Analytics file :"), std::string::npos);
}

TEST_F(ServicesTest, AFifoForSettingsIsRefusedAndTheGameStillQuits) {
    // Nobody ever writes to it: a read that waited would hold the fetch, and the quit, for ever.
    const std::filesystem::path fifo = folder / "remote.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    AdsvertMachine& ads = StartAndFetch(FileUrl(fifo));
    EXPECT_THAT(FetchLines(), ElementsAre("Fetching data...", kFailed, kUnknown, kHyphens44));
    // The error names both the URL that was asked for and the path it led to.
    EXPECT_TRUE(log.ContainsError("Remote settings from " + FileUrl(fifo) + ": " + fifo.string() +
                                  " is not a regular file"));
    EXPECT_EQ(Fields(ads), kDefaultFields);
    // The quit itself is part of the test: if a read were still waiting on the FIFO, this call
    // would not return.
    engine.reset();
}

// The fetch is caught in flight and then the game quits. The continuation still has to run, so the
// log ends with the cancelled outcome and the closing hyphens.
TEST_F(ServicesTest, AQuitDuringTheFetchCancelsItAndStillRunsTheContinuation) {
    LocalServer server([](const httplib::Request&, httplib::Response&, LocalServer& self) { self.Hang(); });
    // Must be written before the machine is created. With 30 seconds the timeout cannot end the
    // fetch within the 10 seconds allowed below, so a quick end has to come from the cancel.
    WriteServicesFile(R"("remote_config_timeout_seconds": 30)");
    AdsvertMachine::CreateSelf(Plugins(server.Url()));
    // Runs frames until the server has the request, for 200 rounds of at least 5 ms. Quitting
    // earlier would test a fetch that had not reached the server yet.
    for (int i = 0; i < 200 && server.Requests() == 0; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(server.Requests(), 1);
    const auto start = std::chrono::steady_clock::now();
    engine.reset();  // the quit
    // Far below the 30 s timeout that an uncancelled fetch would wait, however loaded the machine.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    // The singleton's line comes before the cancelled outcome: the continuation runs after the
    // machine has reported its own end, so it must cope with that order.
    EXPECT_THAT(FetchLines(), ElementsAre("Fetching data...", "Destroyed singleton: AdsvertMachine", "Fetch canceled.",
                                          "Latest Fetch call still pending.", kHyphens44));
}

// The files shipped with the game must load as they are, and the values in them must equal the
// built-in defaults.
TEST_F(ServicesTest, TheGamesOwnFilesFetchWithoutANetworkServer) {
    const std::filesystem::path assets = PAWPATH_ASSETS_DIR;
    AdsvertMachine& ads = AdsvertMachine::CreateSelf(Plugins("", assets / "services.json"));
    ASSERT_TRUE(RunUntilFetchEnds());
    const std::vector<std::string> lines = FetchLines();
    // An ASSERT, because the lines are indexed next. The five are the start, the success, the
    // loaded line, the summary and the hyphens; a sixth could be a cheat line.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], kOk);
    EXPECT_EQ(lines[2], kLoaded);
    EXPECT_EQ(Fields(ads), kDefaultFields);
    EXPECT_EQ(gameServices->Remote()->Info().lastFetchStatus, LastFetchStatus::Success);
}

// One services file and the status the dependency check must give for it; the status is the end of
// the logged error.
struct BrokenServicesCase {
    const char* name;
    const char* contents;  // nullptr: no file
    const char* status;
};
void PrintTo(const BrokenServicesCase& c, std::ostream* out) { *out << c.name; }


class BrokenServicesFile : public ServicesTest, public ::testing::WithParamInterface<BrokenServicesCase> {};

// A services file that is missing or damaged switches the services off for this run, but the ads
// machine is still created and can be called.
TEST_P(BrokenServicesFile, StopsTheServicesForTheRunButNotTheAds) {
    const BrokenServicesCase& c = GetParam();
    // Without contents nothing is written, so the path below names a file that does not exist.
    if (c.contents) testing::WriteBytes(folder / "broken.json", c.contents);
    AdsvertMachine& ads = AdsvertMachine::CreateSelf(Plugins("", folder / "broken.json"));
    // No fetch begins here whose end could be waited for, so a fixed number of frames gives the
    // check time to finish and report.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(log.ContainsError(std::string("Could not resolve all Firebase dependencies: ") + c.status));
    EXPECT_FALSE(log.Contains("Fetching data..."));
    EXPECT_FALSE(ads.isFirebaseInitialized);
    // Logging an event must be harmless while the services are off.
    ads.LogEvent("Title_Play");
    engine.reset();
    // Looked at only after the engine is gone, when a writer would have finished its work.
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl"));
}

// Apart from the first two, each file is well formed except for one fault, so the status can be
// traced to it: "a.json" and "a.jsonl" are accepted names, while "../a.jsonl" climbs out of the
// data folder. Only an absent file is Missing; every other fault counts as Damaged, even a number
// in a setting that the file could have left out.
const BrokenServicesCase kBrokenServices[] = {
    {"Missing", nullptr, "ServicesFileMissing"},
    {"NotJson", "{project_id: pawpath", "ServicesFileDamaged"},
    {"NoProject", R"({"remote_config_url": "a.json", "analytics_file": "a.jsonl"})", "ServicesFileDamaged"},
    {"AnalyticsOutsideTheDataFolder",
     R"({"project_id": "p", "remote_config_url": "a.json", "analytics_file": "../a.jsonl"})", "ServicesFileDamaged"},
    {"UnknownScheme", R"({"project_id": "p", "remote_config_url": "ftp://127.0.0.1/a", "analytics_file": "a.jsonl"})",
     "ServicesFileDamaged"},
    {"PolicyLinkThatIsNoWebPage",
     R"({"project_id": "p", "remote_config_url": "a.json", "analytics_file": "a.jsonl", "privacy_policy_url": "file:///etc/passwd"})",
     "ServicesFileDamaged"},
    // The analytics writer cuts and rotates its file: never the store's or the log's.
    {"AnalyticsIntoTheStore", R"({"project_id": "p", "remote_config_url": "a.json", "analytics_file": "pawpath.db"})",
     "ServicesFileDamaged"},
    {"AnalyticsIntoTheLog", R"({"project_id": "p", "remote_config_url": "a.json", "analytics_file": "pawpath.log"})",
     "ServicesFileDamaged"},
    {"NumberBeyondADouble",
     R"({"project_id": "p", "remote_config_url": "a.json", "analytics_file": "a.jsonl", "remote_config_timeout_seconds": -1e400})",
     "ServicesFileDamaged"},
};

// The privacy policy's address is opened in the browser: only a plain https:// page passes.
TEST(PolicyUrl, OnlyPlainHttpsPagesPass) {
    // Each refused address breaks one rule: another scheme, no host, a host that starts with a
    // dot, a user name before the host, or a character such as a space, a quote, a bracket or a
    // newline. Query, fragment, & and a hyphen in the host stay allowed.
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://pawpath.example/privacy", true},
        {"https://pawpath.example", true},
        {"https://a-b.example/p/q?x=1&y=2#top", true},
        {"http://pawpath.example/privacy", false},
        {"https://", false},
        {"https:///privacy", false},
        {"https://.example/", false},
        {"https://pawpath.example/a b", false},
        {"https://pawpath.example/\"onload", false},
        {"https://pawpath.example/$(reboot)", false},
        {"https://pawpath.example/\npath", false},
        {"https://user@pawpath.example/", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    // The address is added to the message, because all cases share this one line and a failure
    // would not tell which it was.
    for (const auto& c : cases) EXPECT_EQ(IsPolicyUrl(c.url), c.ok) << c.url;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenServicesFile, ::testing::ValuesIn(kBrokenServices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pawpath::test
