// pawpath-board [FILE]: the board probe; reads standard input when no file is given.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "probe/BoardProbe.h"

namespace {

// The ranges and reply formats are written out by hand, so a change to the probe's commands has to
// be made here as well. The doubled backslashes in the example print as \n, which the shell's
// printf turns into line breaks.
constexpr const char* kHelp =
    "usage: pawpath-board [FILE]\n"
    "\n"
    "Reads a Pawpath board and then commands, one a line, from FILE (standard input without FILE,\n"
    "or with -), and answers each from the game's own rules: path search, hints, stuck boards and\n"
    "how the tiles slide on each level.\n"
    "\n"
    "Options:\n"
    "  --help                   this text\n"
    "\n"
    "Input:\n"
    "  R C                      the board's size, 1 to 100 each; then R lines of C tokens, each \".\"\n"
    "                           (empty) or an animal index, 0 to 36\n"
    "Commands (rows and columns count from 0):\n"
    "  connect r1 c1 r2 c2      \"no\", or \"yes BONUS line|rect|u POINTS\", each point \"r,c\"\n"
    "  pairs                    how many unordered pairs of equal animals connect\n"
    "  hint                     \"none\", or the hint's two cells, partner first\n"
    "  stuck                    \"yes\" or \"no\"\n"
    "  clear r1 c1 r2 c2 L      empties both cells, slides them as on level L (1 or more), prints\n"
    "                           the board\n"
    "  print                    the board, R lines\n"
    "Blank lines and lines starting with \"#\" are skipped. The whole input is read and checked\n"
    "before anything is written, so a fault anywhere gives only \"error: line N: ...\".\n"
    "\n"
    "Example:\n"
    "  printf '2 3\\n0 . 0\\n1 . 1\\nconnect 0 0 0 2\\nhint\\n' | pawpath-board\n"
    "\n"
    "Exit status: 0 answered, 1 FILE could not be read, 2 a bad option, board or command.\n";

}  // namespace

// Sorts out the arguments in a fixed order, each test relying on those before it: once a name is
// opened as a file it is known to be neither an option nor "-". After that the exit status is
// whatever the probe returns.
int main(int argc, char** argv) {
    // Help counts only as the sole argument: "--help board.txt" makes argc 3 and ends in the error
    // below, with status 2.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kHelp;
        return 0;
    }
    if (argc > 2) {
        std::cerr << "pawpath-board: takes one FILE at most (see pawpath-board --help)\n";
        return 2;
    }
    // A lone "-" stands for standard input and is let past. A file whose name starts with a dash
    // needs a path in front, such as ./-board.
    if (argc == 2 && std::string_view(argv[1]).starts_with("-") && std::string_view(argv[1]) != "-") {
        std::cerr << "pawpath-board: unknown option '" << argv[1]
                  << "': the only option is --help (see pawpath-board --help)\n";
        return 2;
    }
    if (argc == 2 && std::string_view(argv[1]) != "-") {
        // A folder opens as a file that reads as nothing: say what it is instead.
        std::error_code error;
        // With an error_code this call does not throw: for a path that does not exist it returns
        // false, and the open below reports the failure.
        if (std::filesystem::is_directory(argv[1], error)) {
            std::cerr << "error: " << argv[1] << " is a folder, not a file\n";
            return 1;
        }
        std::ifstream file(argv[1]);
        if (!file) {
            std::cerr << "error: cannot open " << argv[1] << ": " << std::strerror(errno) << '\n';
            return 1;
        }
        return pawpath::RunBoardProbe(file, std::cout, std::cerr);
    }
    // Reached with no argument or with "-".
    return pawpath::RunBoardProbe(std::cin, std::cout, std::cerr);
}
