#pragma once
// The built game started as a QA script starts it: headless, under the autoplay bot, at the fixed
// step; its standard output read line by line (its log goes to the data folder).
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace pawpath::test {

struct GameRun {
    int code = -1;
    std::vector<std::string> lines;  // standard output only
};

// Runs `program` with `arguments` (already quoted for the shell), `environment` put before it.
inline GameRun RunProgram(const std::string& program, const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + "'" + program + "' " + arguments + " 2>/dev/null";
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

inline GameRun Autoplay(const std::string& arguments, const std::string& environment = "") {
    return RunProgram(PAWPATH_BINARY, "--headless --autoplay --fixed-dt 0.0166667 " + arguments, environment);
}

}  // namespace pawpath::test
