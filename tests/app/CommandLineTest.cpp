// Runs the built game as a player or a script would start it, and checks what comes back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "platform/services/KeyValueStore.h"

namespace pawpath {
namespace {

// The code stays -1 when the command could not be started, a value no test expects, so such a
// failure cannot pass for a result.
struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// `environment` goes before the command ("env -u DISPLAY ", "PAWPATH_ASSETS=dir ").
Outcome RunBinary(const char* binary, const std::string& arguments, const std::string& environment) {
    // The binary's path is quoted here, but the arguments reach the shell as given, so callers
    // quote their own paths. popen hands back stdout alone; the redirect adds stderr to it, which
    // is where error lines may go.
    const std::string command = environment + "'" + binary + "' " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) outcome.output += buffer.data();
    // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
    // pclose waits for it. A crash shows up as -1, or as 128 plus the signal number when the shell
    // reports it; neither equals the 0, 1 or 2 the tests look for.
    const int status = pclose(pipe);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

Outcome RunGame(const std::string& arguments, const std::string& environment = "") {
    return RunBinary(PAWPATH_BINARY, arguments, environment);
}

class CommandLine : public ::testing::Test {
protected:
    // The folder is named but not created here; that is left to the program. All runs within one
    // test share it, so what one run saves is there for the next, while another test gets a fresh
    // one.
    std::string DataDir() const { return "--data-dir '" + (dir.Path() / "data").string() + "'"; }
    sdl::test::TempDir dir;
};

TEST_F(CommandLine, ExitCodesAndWhatThePlayerIsTold) {
    struct Case {
        std::string arguments;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--frames", 2, "pawpath: --frames needs a whole number from 1 to 9223372036854775807 (see pawpath --help)\n"},
        {"--levels 0", 2, "pawpath: --levels needs a whole number from 1 to 2147483647 (see pawpath --help)\n"},
        {"--help", 0, "--screenshot FILE"},
        {"--headless --frames 3 --scene Nowhere " + DataDir(), 2, "unknown scene 'Nowhere'"},
        {"--headless --frames 3 --levels 2 " + DataDir(), 2, "--levels counts the bot's clears: it needs --autoplay"},
        {"--headless --frames 30 --fixed-dt 0.0166667 --stats " + DataDir(), 0, "stats: frames 30, update p50 "},
        {"--headless --frames 2 --seed 42 --verbose " + DataDir(), 0, "Random seed 42"},
        {"--headless --frames 2 --scene Demo " + DataDir(), 2, "unknown scene 'Demo'"},
        {"--headless --frames 2 --screenshot /nonexistent-folder/x.png " + DataDir(), 1,
         "Screen capture could not be written to /nonexistent-folder/x.png"},
        {"--headless --frames 2 --screenshot /dev/full " + DataDir(), 1,
         "Screen capture could not be written to /dev/full: No space left on device"},
        // The level designer's preview: one frame, the picture, and done.
        {"--headless --preview-level 7 --screenshot '" + (dir.Path() / "preview.png").string() + "' " + DataDir(), 0,
         "Screenshot written to"},
    };
    for (const Case& c : cases) {
        const Outcome r = RunGame(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

// The frame log bench/game/measure.sh reads: the copy it compares with, then one line per frame
// with the screen it showed and figures that parse; a log that cannot be written fails the run.
TEST_F(CommandLine, TheFrameLogHasEveryFrameAndItsScreen) {
    const auto log = dir.Path() / "frames.log";
    const Outcome r = RunGame("--headless --frames 30 --fixed-dt 0.0166667 --frame-log '" + log.string() + "' " + DataDir());
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(log);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    double copy = -1;
    EXPECT_EQ(std::sscanf(line.c_str(), "# screen-copy-cpu-ms %lf", &copy), 1) << line;
    EXPECT_GT(copy, 0);
    int frames = 0;
    while (std::getline(in, line)) {
        long long n = -1;
        char screen[64] = {};
        double update = -1, draw = -1, cpuUpdate = -1, cpuDraw = -1, allocations = -2;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lld %63s %lf %lf %lf %lf %lf", &n, screen, &update, &draw, &cpuUpdate,
                              &cpuDraw, &allocations),
                  7)
            << line;
        EXPECT_EQ(n, frames);
        EXPECT_STREQ(screen, "Title");
        EXPECT_GE(draw, 0);
        EXPECT_GE(allocations, -1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    const Outcome bad = RunGame("--headless --frames 2 --frame-log /nonexistent-folder/f.log " + DataDir());
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.output.find("could not write the frame log /nonexistent-folder/f.log"), std::string::npos) << bad.output;
}

// Every program answers --help with its usage and exit 0, and a bad option with one line that
// names it and what it takes, pointing at --help, and exit 2.
TEST_F(CommandLine, EveryProgramHelpsAndRefusesABadOptionInOneLine) {
    struct Program {
        const char* binary;
        const char* name;
        const char* helpSays;  // a line of its --help
        const char* bad;       // a bad command line
        const char* badSays;
    };
    const Program programs[] = {
        {PAWPATH_BINARY, "pawpath", "  $XDG_DATA_HOME/pawpath, else ~/.local/share/pawpath.", "--seed -1",
         "--seed needs a whole number from 0 to 18446744073709551615"},
        {PAWPATH_BOARD, "pawpath-board", "  connect r1 c1 r2 c2 ", "--colour",
         "unknown option '--colour': the only option is --help"},
        {PAWPATH_PROGRESS, "pawpath-progress", "  --score S ", "--data-dir d --score -5",
         "--score needs a whole number from 0 to 2147483647"},
        {PAWPATH_EVENTS, "pawpath-events", "  --file NAME ", "--data-dir", "--data-dir needs a value"},
#ifdef PAWPATH_RELAY
        {PAWPATH_RELAY, "pawpath-relay", "  --max-rooms N ", "--port 70000", "--port must be 0..65535, not \"70000\""},
#endif
    };
    for (const Program& p : programs) {
        const Outcome help = RunBinary(p.binary, "--help", "");
        EXPECT_EQ(help.code, 0) << p.name << "\n" << help.output;
        EXPECT_TRUE(help.output.starts_with(std::string("usage: ") + p.name + " ")) << help.output;
        EXPECT_NE(help.output.find(p.helpSays), std::string::npos) << p.name << "\n" << help.output;

        const Outcome bad = RunBinary(p.binary, p.bad, "");
        EXPECT_EQ(bad.code, 2) << p.name << " " << p.bad << "\n" << bad.output;
        EXPECT_EQ(bad.output, std::string(p.name) + ": " + p.badSays + " (see " + p.name + " --help)\n");
    }
}

// Without X11 or Wayland the game says so in one line and stops, instead of running unseen; with
// no runtime folder either (a bare login over the network), no library adds a line of its own.
TEST_F(CommandLine, WithNoDisplayTheGameSaysSoAndStops) {
    for (const char* environment : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ",
                                    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "}) {
        // There is no --headless here, so a window is required. The high frame count means that a
        // game which carried on unseen would run long and not end with exit 1 at once. env -u
        // removes the variables for the child alone, not for this test process.
        const Outcome r = RunGame("--frames 100000 " + DataDir(), environment);
        EXPECT_EQ(r.code, 1) << environment << "\n" << r.output;
        EXPECT_NE(r.output.find("error: No display to open a window on"), std::string::npos) << r.output;
        int errorLines = 0;
        // Counts each "error: " in the merged output, so a line of that form from a library,
        // printed next to the game's own, would make it 2.
        for (auto at = r.output.find("error: "); at != std::string::npos; at = r.output.find("error: ", at + 1)) ++errorLines;
        EXPECT_EQ(errorLines, 1) << environment << "\n" << r.output;
    }
}

// A level table the game cannot use stops the start with exit 2 and one line naming it: numbers
// no double holds, a FIFO that would block, a folder.
TEST_F(CommandLine, AnUnusableLevelTableStopsTheStart) {
    const std::filesystem::path assets = dir.Path() / "assets";
    std::filesystem::create_directories(assets / "Resources");
    const std::string table = (assets / "levels.json").string();
    const std::string environment = "PAWPATH_ASSETS='" + assets.string() + "' ";
    {
        // The stream is a temporary, closed at the end of this statement, so the table is fully on
        // disk before the game reads it. 1e400 is well-formed JSON, but the largest double is
        // about 1.8e308.
        std::ofstream(table) << R"({"Data": [{"Level": 1, "Row": 1e400, "Col": 4, "TileScale": 1.5, "TimeCountdown": 50}]})";
    }
    Outcome r = RunGame("--headless --frames 2 " + DataDir(), environment);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("error: " + table + ": not valid JSON: number overflow parsing '1e400'"), std::string::npos)
        << r.output;

    // The file has to go first, since mkfifo fails on a name that exists. Opening a FIFO to read
    // blocks until someone opens it to write, and nobody does here: a game that opened the table
    // before checking its type would hang this test.
    std::filesystem::remove(table);
    ASSERT_EQ(mkfifo(table.c_str(), 0600), 0);
    r = RunGame("--headless --frames 2 " + DataDir(), environment);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("error: " + table + ": is not a regular file"), std::string::npos) << r.output;
}

// The progress tool saves a level and a score, or says why it cannot: a data folder the system
// will not look at (a loop of links, a name too long) is an error line and exit 1, not an abort.
TEST_F(CommandLine, TheProgressToolSavesOrSaysWhyNot) {
    const std::filesystem::path data = dir.Path() / "data";
    Outcome r = RunBinary(PAWPATH_PROGRESS, "--data-dir '" + data.string() + "' --level 97 --score 12340", "");
    ASSERT_EQ(r.code, 0) << r.output;
    {
        auto store = KeyValueStore::Open(data / "pawpath.db");
        EXPECT_EQ(store->ReadInt("Current_Level", 1), 97);
        EXPECT_EQ(store->ReadInt("Current_Score", 0), 12340);
    }
    std::filesystem::create_symlink(dir.Path() / "b", dir.Path() / "a");
    std::filesystem::create_symlink(dir.Path() / "a", dir.Path() / "b");
    for (const std::filesystem::path& folder : {dir.Path() / "a" / "data", dir.Path() / std::string(300, 'n')}) {
        r = RunBinary(PAWPATH_PROGRESS, "--data-dir '" + folder.string() + "' --level 5", "");
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("error: Cannot create the data folder " + folder.string() + ": "), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("pawpath-progress: the store in '" + folder.string() + "' could not be written"),
                  std::string::npos)
            << r.output;
    }
}

TEST_F(CommandLine, AnAdsFileThatCannotBeUsedStopsTheStartWithOneLineNamingFileAndField) {
    const auto bad = dir.Path() / "bad-ads.json";
    std::FILE* f = std::fopen(bad.string().c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("{\"networkA\": {\"interstitial\": {\"fillRate\": 2}}}", f);
    std::fclose(f);
    const std::string missing = (dir.Path() / "none.json").string();
    for (const auto& [file, says] :
         {std::pair{bad.string(), bad.string() + ": networkA.interstitial.fillRate: 2 is outside 0..1"},
          std::pair{missing, missing + ": (file): does not exist"}}) {
        const Outcome r = RunGame("--headless --frames 3 --ads '" + file + "' " + DataDir());
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find("error: " + says + "\n"), std::string::npos) << r.output;
    }
}

TEST_F(CommandLine, AShortHeadlessRunWritesAScreenshotOfThePhonesSize) {
    struct Case {
        std::string screen;
        int width, height;
    };
    // The empty option checks the default size, 750 by 1334.
    for (const Case& c : {Case{"", 750, 1334}, Case{"--screen 1080x2340", 1080, 2340}}) {
        const auto shot = dir.Path() / "shot.png";
        // Both rounds write to the same path; without this the second could find the first round's
        // picture.
        std::filesystem::remove(shot);
        const Outcome r = RunGame("--headless --frames 5 " + c.screen + " --screenshot '" + shot.string() + "' " + DataDir());
        ASSERT_EQ(r.code, 0) << r.output;
        const sdl::test::Picture picture(shot);
        ASSERT_TRUE(picture.Loaded()) << r.output;
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "pawpath.log"));
}

// A file that cannot be opened gives an empty string, so a missing log fails the caller's search
// instead of stopping the test here. Lines longer than the buffer arrive in pieces and are joined
// again.
std::string ReadFile(const std::filesystem::path& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return text;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), f)) text += buffer.data();
    std::fclose(f);
    return text;
}

// The terminal carries errors and what was asked for; the log file keeps every line.
TEST_F(CommandLine, TheTerminalShowsWhatWasAskedForAndTheLogFileKeepsEverything) {
    const auto log = dir.Path() / "data" / "pawpath.log";
    // Without --verbose the seed line must stay off the terminal, while --stats asks for its line
    // and gets it. Both must be in the log, which is read after the game has exited.
    const Outcome quiet = RunGame("--headless --frames 30 --fixed-dt 0.0166667 --seed 42 --stats " + DataDir());
    ASSERT_EQ(quiet.code, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("Random seed 42"), std::string::npos) << quiet.output;
    EXPECT_NE(quiet.output.find("stats: frames 30"), std::string::npos) << quiet.output;
    const std::string kept = ReadFile(log);
    EXPECT_NE(kept.find("Random seed 42"), std::string::npos) << kept;
    EXPECT_NE(kept.find("stats: frames 30"), std::string::npos) << kept;

    // No frame count is given: the run ends when the bot has cleared one level. Its vibrations are
    // logged but not printed, though the clear itself is.
    const Outcome bot = RunGame("--headless --fixed-dt 0.0166667 --seed 3 --autoplay --levels 1 " + DataDir());
    ASSERT_EQ(bot.code, 0) << bot.output;
    EXPECT_NE(bot.output.find("cleared"), std::string::npos) << bot.output;
    EXPECT_EQ(bot.output.find("Vibrate"), std::string::npos) << bot.output;
    EXPECT_NE(ReadFile(log).find("Vibrate"), std::string::npos);
}

}  // namespace
}  // namespace pawpath
