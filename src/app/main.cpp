// pawpath: the game. Parses the command line and runs the app; see App.h for what happens.
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const pawpath::ParseResult parsed = pawpath::ParseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "pawpath: %s\n%s", parsed.error.c_str(), pawpath::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", pawpath::Usage().c_str());
        return 0;
    }
    pawpath::App app(parsed.options);
    return app.Run();
}
