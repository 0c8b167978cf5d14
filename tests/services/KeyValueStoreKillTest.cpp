// A writer process killed with SIGKILL in the middle of a stream of writes: every write it had
// acknowledged must read back afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

constexpr std::size_t kAcknowledgedBeforeKill = 400;

std::string Key(int i) { return "key" + std::to_string(i); }

// Reads one whole int, looping because a pipe read may return fewer bytes than asked. End of pipe,
// an error or a cut-off number gives false, and value may then be partly overwritten, so callers
// use it only after true.
bool ReadOne(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(fd, out + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Runs in the forked child and leaves through _exit, so the exit handlers copied from the test
// process do not run there. The codes tell what stopped it: 3 for a store that is not persistent,
// 4 for a failed write, 5 for a failed acknowledgement.
[[noreturn]] void WriteForever(const std::filesystem::path& file, int ackFd) {
    Log::SetEchoToStderr(false);
    auto store = KeyValueStore::Open(file);
    if (!store->IsPersistent()) _exit(3);
    for (int i = 1; i < INT32_MAX; ++i) {
        if (!store->WriteInt(Key(i), i)) _exit(4);
        // Acknowledge only after the write has returned.
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
    }
    _exit(0);
}

TEST(KeyValueStoreKill, EveryAcknowledgedWriteSurvivesSigkill) {
    testing::TempFolder folder;
    const auto file = folder / "pawpath.db";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);

    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(pipeFds[0]);
        WriteForever(file, pipeFds[1]);
    }
    // The parent must drop its own write end. Otherwise the pipe would never report its end after
    // the writer dies, and the draining loop below would block.
    close(pipeFds[1]);

    std::vector<int> acknowledged;
    int value = 0;
    while (acknowledged.size() < kAcknowledgedBeforeKill && ReadOne(pipeFds[0], value)) acknowledged.push_back(value);
    kill(writer, SIGKILL);
    int status = 0;
    // Waiting until the writer is gone means that no more acknowledgements can be added and that
    // the store is not reopened beside a live writer.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    // Acknowledgements already in the pipe when the writer died count too.
    while (ReadOne(pipeFds[0], value)) acknowledged.push_back(value);
    close(pipeFds[0]);

    // A writer that ended through _exit fails here, so an early stop is not mistaken for a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;
    ASSERT_GE(acknowledged.size(), kAcknowledgedBeforeKill);

    Log::Capture log;
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(log.Lines().size(), 0u) << "a kill is no damage: " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    int lost = 0;
    for (std::size_t n = 0; n < acknowledged.size(); ++n) {
        // The writer counts up from 1, so entry n must hold n + 1; this shows that the pipe
        // delivered the numbers complete and in order.
        ASSERT_EQ(acknowledged[n], static_cast<int>(n) + 1);
        if (store->ReadInt(Key(acknowledged[n]), -1) != acknowledged[n]) ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << acknowledged.size() << " acknowledged writes";
}

// The level and the score of a clear are one write: a writer killed at any moment leaves a pair
// that was saved together, never a new level with an old score.
[[noreturn]] void SaveClearsForever(const std::filesystem::path& file, int ackFd) {
    Log::SetEchoToStderr(false);
    auto store = KeyValueStore::Open(file);
    if (!store->IsPersistent()) _exit(3);
    // The bound keeps level * 10 within an int: the last level, 214748363, gives 2147483630.
    for (int level = 2; level < INT32_MAX / 10; ++level) {
        if (!store->WriteInts({{"Current_Level", level}, {"Current_Score", level * 10}})) _exit(4);
        if (write(ackFd, &level, sizeof level) != static_cast<ssize_t>(sizeof level)) _exit(5);
    }
    _exit(0);
}

TEST(KeyValueStoreKill, TheLevelAndTheScoreOfAClearSurviveSigkillTogether) {
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testing::TempFolder folder;
        const auto file = folder / "pawpath.db";
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(pipeFds[0]);
            SaveClearsForever(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        // A different moment each round: after 20 to 130 acknowledged clears.
        const std::size_t killAfter = 20 + static_cast<std::size_t>(round) * 10;
        int last = 0, value = 0;
        std::size_t count = 0;
        while (count < killAfter && ReadOne(pipeFds[0], value)) last = value, ++count;
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        while (ReadOne(pipeFds[0], value)) last = value;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        Log::Capture log;
        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
        const int level = store->ReadInt("Current_Level", 1);
        EXPECT_GE(level, last) << "an acknowledged clear was lost";
        // The kill can fall between the commit and its acknowledgement. With 25 as the last level
        // acknowledged, the file may hold 25 or 26, but nothing later.
        EXPECT_LE(level, last + 1);
        EXPECT_EQ(store->ReadInt("Current_Score", 0), level * 10) << "level " << level << " with another clear's score";
    }
}

}  // namespace
}  // namespace pawpath
