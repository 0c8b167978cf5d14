// The built game under the autoplay bot, started as a QA script starts it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "TestSupport.h"
#include "platform/services/KeyValueStore.h"

namespace pawpath::test {
namespace {

// Each test has a fixture of its own and so a temporary directory of its own. Runs inside one test
// keep apart by the name they give their data directory.
class AutoplayRun : public ::testing::Test {
protected:
    // The single quotes go into the argument string, so a path with spaces stays one argument.
    std::string DataDir(const char* name) const { return "--data-dir '" + (dir.Path() / name).string() + "'"; }
    sdl::test::TempDir dir;
};

// Levels 1 to 12 cover every sliding mode (the level number mod 9) and three board sizes.
TEST_F(AutoplayRun, ClearsTheFirstTwelveLevelsOneLineEach) {
    const GameRun run = Autoplay("--levels 12 --seed 1 " + DataDir("twelve"));
    ASSERT_EQ(run.code, 0);
    // An assertion, not an expectation, because the loop below indexes the lines by level number.
    ASSERT_EQ(run.lines.size(), 12u);
    // The whole line has to match. Only the seconds left may carry a minus sign.
    const std::regex cleared(R"(level (\d+) cleared in (\d+\.\d) s, score (\d+), -?\d+\.\d s left, \d+ shuffles)");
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

// The lines compared hold the clear time, score, seconds left and shuffles, so a drift in any of
// these shows. Two data directories keep the second run from going on where the first one saved.
TEST_F(AutoplayRun, TheSameSeedPlaysTheSameGame) {
    const GameRun first = Autoplay("--levels 3 --seed 5 " + DataDir("first"));
    const GameRun again = Autoplay("--levels 3 --seed 5 " + DataDir("again"));
    ASSERT_EQ(first.code, 0);
    // Without the count, two runs that printed nothing would compare equal.
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines, again.lines);
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as failed
// counts.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// game is started.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The reflected CRC-32 that PNG chunks use, one bit at a time. The term 0u - (crc & 1u) is all
// ones when the low bit is set and zero otherwise, so the polynomial is mixed in only for a set
// bit. Empty input gives 0.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims width x height, with a header checksum that matches the claim.
std::string ClaimingSize(std::string png, std::uint32_t width, std::uint32_t height) {
    // Width sits at byte 16 and height at byte 20, after the 8-byte signature and the chunk's
    // length and type, most significant byte first. 60000 is 0x0000EA60, stored as 00 00 EA 60.
    // The string must hold at least 33 bytes, up to the end of the checksum.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    const std::uint32_t crc = Crc32(std::string_view(png).substr(12, 17));  // "IHDR" and its 13 bytes
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// Damaged tile, animal and background pictures: each is told once in the log, a stand-in of the
// picture's size takes its place, and the board plays through as before.
TEST_F(AutoplayRun, DamagedPicturesAreToldOnceAndTheBoardStillPlays) {
    // The damage is done to a copy, so the assets the other tests use stay whole.
    const std::filesystem::path assets = dir.Path() / "assets";
    std::filesystem::copy(PAWPATH_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path pictures = assets / "Resources";
    // Read before the same file is removed below, since the false size claims are built from its
    // bytes.
    const std::string blue = ReadFile(pictures / "Tiles/Tile_Blue_01.png");
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"Tiles/Tile_Green_01.png", blue.substr(0, blue.size() / 3)},        // truncated
        {"Tiles/Tile_Orange_01.png", std::string(4000, 'x')},               // garbage
        {"Tiles/Tile_Pink_01.png", ClaimingSize(blue, 60000, 60000)},       // an absurd size
        {"Tiles/Tile_Violet_01.png", ClaimingSize(blue, 60000, 60000)},
    };
    for (const auto& [name, bytes] : damaged) WriteFile(pictures / name, bytes);
    const std::vector<std::string> missing = {"Tiles/Tile_Blue_01.png", "Backgrounds/BG_01.png", "Backgrounds/BG_02.png",
                                              "Backgrounds/BG_03.png"};
    for (const auto& name : missing) std::filesystem::remove(pictures / name);
    // Every animal: half of them missing, half zeros. Those a level deals are each told once.
    std::vector<std::string> animals;
    for (const auto& entry : std::filesystem::directory_iterator(pictures / "Animals")) {
        if (entry.path().extension() != ".png") continue;
        animals.push_back("Animals/" + entry.path().stem().string());
        // The size is taken after the push: the first animal (1) becomes zeros, the second (2) is
        // removed, and so on in turn.
        if (animals.size() % 2 == 0) {
            std::filesystem::remove(entry.path());
        } else {
            WriteFile(entry.path(), std::string(300, '\0'));
        }
    }

    const GameRun run = Autoplay("--levels 3 --frames 20000 --seed 1 " + DataDir("damaged"), "PAWPATH_ASSETS='" + assets.string() + "' ");
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    for (const std::string& line : run.lines) EXPECT_NE(line.find(" cleared in "), std::string::npos) << line;

    const std::string log = ReadFile(dir.Path() / "damaged" / "pawpath.log");
    const auto count = [&](const std::string& text) {
        int n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    // Dropping the last four characters takes off ".png": "Tiles/Tile_Green_01.png" is looked for
    // as "Tiles/Tile_Green_01".
    for (const auto& [name, bytes] : damaged) EXPECT_EQ(count(name.substr(0, name.size() - 4)), 1) << name << "\n" << log;
    for (const auto& name : missing) EXPECT_EQ(count(name.substr(0, name.size() - 4)), 1) << name << "\n" << log;
    EXPECT_EQ(count("BgManager: no background picture"), 1) << log;
    int animalsTold = 0;
    for (const auto& name : animals) {
        // At most once, not exactly once, because three levels need not deal every animal. The
        // total below keeps this from passing with no animal told at all.
        EXPECT_LE(count(name + ".png"), 1) << name << "\n" << log;
        animalsTold += count(name + ".png");
    }
    EXPECT_GE(animalsTold, 4) << "the boards dealt damaged animals\n" << log;
}

// The game killed with SIGKILL at a few moments of an autoplay run: the saved level and score
// are those of the last clear it reported, or of one clear after it (saved, not yet reported),
// never a level without its score.
TEST_F(AutoplayRun, AKillAtAnyMomentKeepsTheLastClearsLevelAndScore) {
    // Leaves out the end of the line and is used with a search, so text after the score does not
    // matter.
    const std::regex cleared(R"(level (\d+) cleared in \d+\.\d s, score (\d+))");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::filesystem::path data = dir.Path() / ("killed" + std::to_string(round));
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            // Once standard output is the pipe, both original descriptors are closed, so the
            // game's only hold on the write end is its standard output.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
            // Started directly and not through a shell, so the process id from fork is the game's
            // own and SIGKILL hits the game itself.
            execl(PAWPATH_BINARY, PAWPATH_BINARY, "--headless", "--autoplay", "--fixed-dt", "0.0166667", "--levels", "40",
                  "--seed", std::to_string(round + 1).c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            // Reached only if the program could not be started. _exit skips the exit handlers and
            // buffers copied from the test process.
            _exit(127);
        }
        // While the parent held this end open, a read after the game's death would never see the
        // end of the pipe.
        close(out[1]);
        // Read what it reports; kill it a different while after its second clear each round.
        std::string text;
        // Polls in slices of 20 ms so that the deadline is checked even when the game is silent.
        // Returns early at the end of the pipe or on a read error.
        const auto readFor = [&](int milliseconds) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            while (std::chrono::steady_clock::now() < end) {
                pollfd ready{out[0], POLLIN, 0};
                if (poll(&ready, 1, 20) <= 0) continue;
                char buffer[512];
                const ssize_t n = read(out[0], buffer, sizeof buffer);
                if (n <= 0) return;
                text.append(buffer, static_cast<std::size_t>(n));
            }
        };
        const auto clears = [&] {
            int n = 0;
            for (auto at = text.find(" cleared in "); at != std::string::npos; at = text.find(" cleared in ", at + 1)) ++n;
            return n;
        };
        for (int waited = 0; clears() < 2 && waited < 60000; waited += 100) readFor(100);
        // Waits 150, 550 and 950 ms in the three rounds, still reading, so clears reported
        // meanwhile are in the text.
        readFor(150 + 400 * round);
        kill(game, SIGKILL);
        int status = 0;
        // The game is gone for certain before its store is opened below.
        ASSERT_EQ(waitpid(game, &status, 0), game);
        // Lines written just before the kill may still be in the pipe. Left unread, they would
        // make the last reported level too low.
        readFor(200);
        close(out[0]);
        ASSERT_GE(clears(), 2) << text;

        int lastLevel = 0, lastScore = 0;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, cleared)) lastLevel = std::stoi(m[1]), lastScore = std::stoi(m[2]);
        }
        auto store = KeyValueStore::Open(data / "pawpath.db");
        const int level = store->ReadInt("Current_Level", 1);
        const int score = store->ReadInt("Current_Score", 0);
        // A clear saves the next level. If level 6 was the last reported, a saved 7 must come with
        // the score of that line. A saved 8 means level 7 was cleared but its line never arrived,
        // so the score can only be checked to be higher.
        if (level == lastLevel + 1) {
            EXPECT_EQ(score, lastScore) << text;
        } else {
            EXPECT_EQ(level, lastLevel + 2) << text;
            EXPECT_GT(score, lastScore) << "a later clear saved with an older score\n" << text;
        }
    }
}

}  // namespace
}  // namespace pawpath::test
