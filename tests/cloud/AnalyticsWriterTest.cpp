// The analytics file: what a line holds, when events are kept, rotation, a torn line left by a
// kill, and a disk that cannot take the events.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <thread>

#include "../services/TempFolder.h"
#include "platform/cloud/AnalyticsWriter.h"
#include "platform/services/Log.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using nlohmann::json;

// json::parse throws on a line that is not complete JSON, so a broken line fails the test that
// reads it. A file that does not exist gives an empty list.
std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

std::vector<std::string> Names(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const json& line : ReadLines(file)) names.push_back(line.at("event"));
    return names;
}

int ErrorLines(const Log::Capture& log) {
    int n = 0;
    for (const LogLine& line : log.Lines()) n += line.level == LogLevel::Error;
    return n;
}

// Gives each test a fresh folder and a captured log. The settings turn the worker off unless
// asked, so the tests call Flush() before they read the file and the results do not hang on
// timing.
class AnalyticsWriterTest : public ::testing::Test {
protected:
    AnalyticsWriterSettings Settings(bool background = false) {
        AnalyticsWriterSettings s;
        s.file = folder / "analytics.jsonl";
        s.background = background;
        return s;
    }
    testing::TempFolder folder;
    Log::Capture log;
};

TEST_F(AnalyticsWriterTest, EachEventIsOneJsonLineWithTimeNameAndParameter) {
    AnalyticsWriter writer(Settings());
    // Logged before collection is enabled, so it is neither kept nor counted: four calls make
    // three lines and Written() is 3.
    writer.LogEvent("Title_Play", 1.0);  // collection still off
    writer.SetCollectionEnabled(true);
    writer.LogEvent("Title_Play", 1766656683.25);
    writer.LogEvent("Ads_Reward", "Show_Admob", 1, 1766656684.5);
    // The quotes, line break, backslash and tab must be escaped; a raw line break would split the
    // event over two lines.
    writer.LogEvent("Odd \"name\"\n\\", "tab\there", -3, 0);
    writer.Flush();
    const std::vector<json> lines = ReadLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], json::parse(R"({"time": 1766656683.25, "event": "Title_Play"})"));
    EXPECT_EQ(lines[1], json::parse(R"({"time": 1766656684.5, "event": "Ads_Reward", "param": "Show_Admob", "value": 1})"));
    EXPECT_EQ(lines[2].at("event"), "Odd \"name\"\n\\");
    EXPECT_EQ(lines[2].at("param"), "tab\there");
    EXPECT_EQ(lines[2].at("value"), -3);
    EXPECT_EQ(writer.Written(), 3);

    writer.Stop();
    // After Stop() an event is ignored and Flush() adds nothing, so the file stays at three lines.
    writer.LogEvent("After_Stop", 2);
    writer.Flush();
    EXPECT_EQ(ReadLines(folder / "analytics.jsonl").size(), 3u);
}

TEST_F(AnalyticsWriterTest, TheWorkerWritesBatchesByItselfAndTheRestAtStop) {
    AnalyticsWriterSettings s = Settings(true);
    s.flushIntervalSeconds = 0.02;
    AnalyticsWriter writer(s);
    writer.SetCollectionEnabled(true);
    writer.LogEvent("One", 1);
    writer.LogEvent("Two", 2);
    // Waits up to 200 * 10 ms, 2 seconds. Flush() is not called, so the two events can only have
    // been written by the worker.
    for (int i = 0; i < 200 && writer.Written() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_THAT(Names(folder / "analytics.jsonl"), ElementsAre("One", "Two"));
    writer.LogEvent("Three", 3);
    // The file is read right after this call, so Stop() must have written the third event before
    // it returns.
    writer.Stop();
    EXPECT_THAT(Names(folder / "analytics.jsonl"), ElementsAre("One", "Two", "Three"));
}

TEST_F(AnalyticsWriterTest, TheFileIsRotatedAtItsLimitSoTheEventsNeverGrowWithoutBound) {
    AnalyticsWriterSettings s = Settings();
    s.maxFileBytes = 4096;
    AnalyticsWriter writer(s);
    writer.SetCollectionEnabled(true);
    const std::size_t kBatchBytes = 10 * 80;  // ten lines of about 70 bytes
    for (int i = 0; i < 2000; ++i) {
        writer.LogEvent("Ads_Ending", "Call_Show_Admob", i, 1766656683.0 + i);
        // 2000 events make 200 batches. The last one ends at i = 1999 and is flushed too, which is
        // why the final line must hold 1999.
        if (i % 10 == 9) writer.Flush();
        // The size is read only when the file exists, since file_size throws on a missing one.
        if (std::filesystem::exists(folder / "analytics.jsonl")) {
            ASSERT_LE(std::filesystem::file_size(folder / "analytics.jsonl"), 4096u);
        }
    }
    const auto rotated = folder / "analytics.1.jsonl";
    ASSERT_TRUE(std::filesystem::exists(rotated));
    EXPECT_LE(std::filesystem::file_size(rotated), 4096u + kBatchBytes);
    // Rotated then current hold the latest events in order, ending with the last one.
    std::vector<json> lines = ReadLines(rotated);
    for (json& line : ReadLines(folder / "analytics.jsonl")) lines.push_back(line);
    ASSERT_GT(lines.size(), 50u);
    // Each value is one more than the one before, also across the step from the rotated file to
    // the current one, so rotation loses nothing between them.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].at("value"), lines[i - 1].at("value").get<int>() + 1);
    EXPECT_EQ(lines.back().at("value"), 1999);
    EXPECT_EQ(ErrorLines(log), 0);
}

TEST_F(AnalyticsWriterTest, ALineTornByAKillIsCutOffBeforeNewLinesAreAppended) {
    // The second line has no line break and is 15 bytes long, the number the log must name. Were
    // it left in place, the next event would be appended to it and the joined line would not
    // parse.
    testing::WriteBytes(folder / "analytics.jsonl", "{\"time\":1.000,\"event\":\"Kept\"}\n{\"time\":2.0,\"ev");
    AnalyticsWriter writer(Settings());
    writer.SetCollectionEnabled(true);
    writer.LogEvent("Next", 3);
    writer.Flush();
    EXPECT_THAT(Names(folder / "analytics.jsonl"), ElementsAre("Kept", "Next"));
    EXPECT_TRUE(log.Contains("Analytics file " + (folder / "analytics.jsonl").string() +
                             ": cut a torn last line of 15 bytes left by an interrupted run"));
}

// Root may write anywhere, so a read-only folder is played by a path under a plain file; a full
// disk by /dev/full.
TEST_F(AnalyticsWriterTest, ADiskThatCannotTakeTheEventsGivesOneErrorLineAndTheGameGoesOn) {
    testing::WriteBytes(folder / "plain-file", "");
    std::filesystem::create_symlink("/dev/full", folder / "full.jsonl");
    for (const std::filesystem::path& file : {folder / "plain-file" / "analytics.jsonl", folder / "full.jsonl"}) {
        SCOPED_TRACE(file.string());
        // One capture serves both paths, so the lines of the first are removed before those of the
        // second are counted.
        log.Clear();
        AnalyticsWriterSettings s = Settings();
        s.file = file;
        AnalyticsWriter writer(s);
        writer.SetCollectionEnabled(true);
        // Three flushes fail, but only one error line is expected; the 3 * 2 events all count as
        // dropped.
        for (int batch = 0; batch < 3; ++batch) {
            writer.LogEvent("SingleGame_Start", batch);
            writer.LogEvent("SingleGame_Clear", batch);
            writer.Flush();
        }
        writer.Stop();
        EXPECT_EQ(ErrorLines(log), 1);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_THAT(log.Lines().back().text, ::testing::StartsWith("Analytics file " + file.string() + ": cannot"));
        EXPECT_EQ(writer.Dropped(), 6);
        EXPECT_EQ(writer.Written(), 0);
    }
}

TEST_F(AnalyticsWriterTest, WhenTheDiskFallsBehindEventsAreDroppedInsteadOfGrowingTheBuffer) {
    AnalyticsWriterSettings s = Settings();
    s.bufferBytes = 8 * 1024;
    AnalyticsWriter writer(s);
    writer.SetCollectionEnabled(true);
    // The two names alone take 24 bytes per event, so 1000 events need over 24,000 bytes against a
    // buffer of 8192, and nothing is flushed inside the loop.
    for (int i = 0; i < 1000; ++i) writer.LogEvent("Ads_Title", "Call_Show_Admob", 1, i);
    writer.Flush();
    EXPECT_GT(writer.Dropped(), 0);
    // Each event is counted once, as written or as dropped, and the file holds exactly the written
    // ones.
    EXPECT_EQ(writer.Written() + writer.Dropped(), 1000);
    EXPECT_EQ(static_cast<long long>(ReadLines(folder / "analytics.jsonl").size()), writer.Written());
}

}  // namespace
}  // namespace pawpath::test
