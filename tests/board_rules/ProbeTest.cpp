// Runs build/bin/pawpath-board on the input files in probe/ and compares what it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Scratch files unique to this process: ctest runs the cases side by side, and other build
// folders may run the same tests at the same time.
std::string ScratchFile(const char* suffix) {
    return testing::TempDir() + "board_probe_" + std::to_string(getpid()) + suffix;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProbeCase {
    const char* input;
    bool viaStdin;
    int exitCode;
    const char* expectedOut;  // a file in probe/, or nullptr for no output at all
    const char* expectedErr;
};

TEST(BoardProbe, AnswersFromTheRulesAndRefusesMalformedInput) {
    const ProbeCase cases[] = {
        {"session.txt", false, 0, "session.out", ""},
        {"border.txt", true, 0, "border.out", ""},
        {"stuck.txt", false, 0, "stuck.out", ""},
        {"bad_token.txt", false, 2, nullptr,
         "error: line 4: cell 1,1 is \"x\", expected \".\" or an animal index 0-36\n"},
        {"bad_command.txt", true, 2, nullptr, "error: line 7: connect takes \"r1 c1 r2 c2\"\n"},
        {"emptied_cell.txt", false, 2, nullptr, "error: line 5: connect: cell 0,0 is empty\n"},
        {"short_board.txt", false, 2, nullptr, "error: line 3: the input ends after 1 of 3 board rows\n"},
        // Lines of vertical tabs and form feeds are blank lines like any other.
        {"odd_blanks.txt", true, 0, nullptr, ""},
    };
    const std::string dir = PAWPATH_PROBE_CASES;
    const std::string out = ScratchFile(".out");
    const std::string err = ScratchFile(".err");
    for (const ProbeCase& c : cases) {
        const std::string input = dir + "/" + c.input;
        const std::string command = std::string("'") + PAWPATH_BOARD_PROBE + "' " +
                                    (c.viaStdin ? "< '" : "'") + input + "' > '" + out + "' 2> '" +
                                    err + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.input;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.input;
        EXPECT_EQ(ReadAll(out), c.expectedOut ? ReadAll(dir + "/" + c.expectedOut) : "") << c.input;
        EXPECT_EQ(ReadAll(err), c.expectedErr) << c.input;
    }
}

// A file that cannot be read is not a usage error: exit 1, with the reason.
TEST(BoardProbe, AMissingFileOrAFolderIsAnError) {
    const std::pair<const char*, const char*> cases[] = {
        {"/nonexistent/board.txt", "error: cannot open /nonexistent/board.txt: No such file or directory\n"},
        {"/tmp", "error: /tmp is a folder, not a file\n"},
    };
    for (const auto& [file, message] : cases) {
        const std::string err = ScratchFile(".err");
        const std::string command =
            std::string("'") + PAWPATH_BOARD_PROBE + "' " + file + " > /dev/null 2> '" + err + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << file;
        EXPECT_EQ(ReadAll(err), message);
    }
}

}  // namespace
