// The built game under the autoplay bot, started as a QA script starts it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace pawpath::test {
namespace {

struct GameRun {
    int code = -1;
    std::vector<std::string> lines;  // standard output only
};

GameRun Autoplay(const std::string& arguments) {
    const std::string command = std::string("'") + PAWPATH_BINARY + "' --headless --autoplay --fixed-dt 0.0166667 " +
                                arguments + " 2>/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) {
        std::string line = buffer.data();
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.lines.push_back(line);
    }
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class AutoplayRun : public ::testing::Test {
protected:
    std::string DataDir(const char* name) const { return "--data-dir '" + (dir.Path() / name).string() + "'"; }
    sdl::test::TempDir dir;
};

// Levels 1 to 12 cover every sliding mode (the level number mod 9) and three board sizes.
TEST_F(AutoplayRun, ClearsTheFirstTwelveLevelsOneLineEach) {
    const GameRun run = Autoplay("--levels 12 --seed 1 " + DataDir("twelve"));
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 12u);
    const std::regex cleared(R"(level (\d+) cleared in (\d+\.\d) s, score (\d+))");
    int lastScore = 0;
    for (int level = 1; level <= 12; ++level) {
        std::smatch m;
        const std::string& line = run.lines[static_cast<std::size_t>(level - 1)];
        ASSERT_TRUE(std::regex_match(line, m, cleared)) << line;
        EXPECT_EQ(std::stoi(m[1]), level);
        EXPECT_GT(std::stod(m[2]), 0.0);
        EXPECT_GT(std::stoi(m[3]), lastScore) << "the score carries forward and grows";
        lastScore = std::stoi(m[3]);
    }
}

TEST_F(AutoplayRun, TheSameSeedPlaysTheSameGame) {
    const GameRun first = Autoplay("--levels 3 --seed 5 " + DataDir("first"));
    const GameRun again = Autoplay("--levels 3 --seed 5 " + DataDir("again"));
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines, again.lines);
}

}  // namespace
}  // namespace pawpath::test
