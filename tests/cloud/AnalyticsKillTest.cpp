// A game process killed with SIGKILL while it writes events: the file still reads line by line,
// with at most a torn last line, which the event counter skips with a warning; every event of a
// batch the writer had finished is there, in order.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "../services/TempFolder.h"
#include "events/EventCounts.h"
#include "platform/cloud/AnalyticsWriter.h"
#include "platform/services/Log.h"

namespace pawpath::test {
namespace {

constexpr int kAcknowledgedBeforeKill = 3000;

[[noreturn]] void LogForever(const std::filesystem::path& file, int ackFd) {
    Log::SetEchoToStderr(false);
    AnalyticsWriterSettings s;
    s.file = file;
    s.flushIntervalSeconds = 0.001;  // the worker writes all the time, so the kill lands mid-write
    AnalyticsWriter writer(s);
    writer.SetCollectionEnabled(true);
    for (int i = 0; i < INT32_MAX; ++i) {
        writer.LogEvent("Kill_Test", "n", i, 1766656683.0 + i);
        if (i % 50 == 49) {
            writer.Flush();
            // Acknowledged only once its batch is on disk.
            if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
        }
    }
    _exit(0);
}

TEST(AnalyticsKill, TheFileSurvivesSigkillWithAtMostATornLastLine) {
    testing::TempFolder folder;
    const auto file = folder / "analytics.jsonl";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        close(pipeFds[0]);
        LogForever(file, pipeFds[1]);
    }
    close(pipeFds[1]);
    int acknowledged = -1;
    for (int value = 0; acknowledged < kAcknowledgedBeforeKill;) {
        ASSERT_EQ(read(pipeFds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value)) << "the game died";
        acknowledged = value;
    }
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string bytes = testing::ReadBytes(file);
    const std::size_t lastNewline = bytes.rfind('\n');
    ASSERT_NE(lastNewline, std::string::npos);
    const bool torn = lastNewline + 1 < bytes.size();
    int expected = 0;
    std::size_t start = 0;
    while (start <= lastNewline) {
        const std::size_t end = bytes.find('\n', start);
        const auto line = nlohmann::json::parse(bytes.substr(start, end - start), nullptr, false);
        ASSERT_FALSE(line.is_discarded()) << "line " << expected << " does not parse";
        ASSERT_EQ(line.at("value"), expected) << "an event is missing or out of order";
        ++expected;
        start = end + 1;
    }
    EXPECT_GT(expected, acknowledged);

    std::string error;
    const EventCounts counts = CountEvents(folder.Path(), "analytics.jsonl", error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(counts.lines, expected);
    EXPECT_EQ(counts.events.at("Kill_Test"), expected);
    ASSERT_EQ(counts.warnings.size(), torn ? 1u : 0u);
    if (torn) {
        EXPECT_EQ(counts.warnings[0], "skipped a torn last line: " + file.string() + " line " +
                                          std::to_string(expected + 1));
    }
}

}  // namespace
}  // namespace pawpath::test
