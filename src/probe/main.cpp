// pawpath-board [FILE]: the board probe; reads standard input when no file is given.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "probe/BoardProbe.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string_view(argv[1]).starts_with("-") &&
                     std::string_view(argv[1]) != "-")) {
        std::cerr << "usage: pawpath-board [FILE]  (reads standard input without FILE)\n";
        return 2;
    }
    if (argc == 2 && std::string_view(argv[1]) != "-") {
        // A folder opens as a file that reads as nothing: say what it is instead.
        std::error_code error;
        if (std::filesystem::is_directory(argv[1], error)) {
            std::cerr << "error: " << argv[1] << " is a folder, not a file\n";
            return 2;
        }
        std::ifstream file(argv[1]);
        if (!file) {
            std::cerr << "error: cannot open " << argv[1] << '\n';
            return 2;
        }
        return pawpath::RunBoardProbe(file, std::cout, std::cerr);
    }
    return pawpath::RunBoardProbe(std::cin, std::cout, std::cerr);
}
