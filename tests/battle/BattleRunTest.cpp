// The built game under the autoplay bot on the battle scene, started as a QA script starts it;
// and the records kept when the game is killed right after a battle's result.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/services/KeyValueStore.h"

namespace pawpath::test {
namespace {

const std::regex kBattleLine(
    R"(battle (\d+) (won|lost), your time (\d+\.\d) s, opponent time (\d+\.\d) s, pairs (\d+) to (\d+)(, tie on .*)?)");

struct Records {
    int wins = 0, losses = 0, ended = 0;
};

Records ReadRecords(const std::filesystem::path& folder) {
    auto store = KeyValueStore::Open(folder / "pawpath.db");
    return {store->ReadInt("Key_win_times", 0), store->ReadInt("Key_lose_times", 0),
            store->ReadInt("Game_end_times", 0)};
}

// Runs the game on the battle scene; stops it with SIGKILL after `killAfter` battle lines when
// that is above 0. Returns the lines of its standard output.
std::vector<std::string> RunBattles(const std::filesystem::path& folder, int battles, int killAfter = 0,
                                    bool ads = true) {
    int out[2];
    if (pipe(out) != 0) return {};
    const std::string binary = PAWPATH_BINARY;
    const std::string data = folder.string();
    const std::string count = std::to_string(battles);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        freopen("/dev/null", "w", stderr);
        execl(binary.c_str(), binary.c_str(), "--headless", "--scene", "GameScene", "--autoplay", "--battles",
              count.c_str(), "--fixed-dt", "0.0166667", "--seed", "1", "--data-dir", data.c_str(),
              // A bot that gets stuck stops at this bound instead of running into the test's timeout.
              "--frames", "60000", ads ? nullptr : "--no-ads", nullptr);
        _exit(127);
    }
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    std::vector<std::string> lines;
    std::array<char, 512> buffer{};
    int battleLines = 0;
    while (stream && std::fgets(buffer.data(), int(buffer.size()), stream)) {
        std::string line = buffer.data();
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
        if (line.starts_with("battle ") && ++battleLines == killAfter) {
            kill(child, SIGKILL);
            break;
        }
    }
    if (stream) fclose(stream);
    int status = 0;
    waitpid(child, &status, 0);
    if (killAfter == 0) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return lines;
}

class BattleRun : public ::testing::Test {
protected:
    sdl::test::TempDir dir;
};

TEST_F(BattleRun, FiveBattlesPrintFiveLinesAndCountFiveRecords) {
    const std::vector<std::string> lines = RunBattles(dir.Path() / "five", 5);
    ASSERT_EQ(lines.size(), 5u);
    int won = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, kBattleLine)) << lines[i];
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i + 1));
        // A battle board of middle size: 24 to 40 pairs, cleared between the two sides.
        const int pairs = std::stoi(m[5]) + std::stoi(m[6]);
        EXPECT_GE(pairs, 24) << lines[i];
        EXPECT_LE(pairs, 40) << lines[i];
        if (m[2] == "won") {
            ++won;
            EXPECT_LT(std::stod(m[3]), std::stod(m[4]) + 0.1) << lines[i];
        }
    }
    const Records records = ReadRecords(dir.Path() / "five");
    EXPECT_EQ(records.wins, won);
    EXPECT_EQ(records.wins + records.losses, 5);
    EXPECT_EQ(records.ended, 5);
    // The same seed plays the same battles. Without ads: when an interstitial is due depends on
    // the wall clock, and the bot closing one shifts its later touches.
    const std::vector<std::string> first = RunBattles(dir.Path() / "first", 3, 0, false);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(RunBattles(dir.Path() / "again", 3, 0, false), first);
}

// The line is printed once the result shows, after its records were written.
TEST_F(BattleRun, TheRecordsSurviveAKillRightAfterTheResult) {
    const std::vector<std::string> lines = RunBattles(dir.Path() / "killed", 3, 1);
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(std::regex_match(lines.back(), kBattleLine)) << lines.back();
    const Records records = ReadRecords(dir.Path() / "killed");
    EXPECT_EQ(records.wins + records.losses, 1);
    EXPECT_EQ(records.ended, 1);
}

}  // namespace
}  // namespace pawpath::test
