// pawpath: the game. Parses the command line and runs the app; see App.h for what happens.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/App.h"
#include "app/HeapCounting.h"
#include "app/Options.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Picture decoding makes large short-lived buffers; a fixed threshold keeps them mapped on
    // their own, so they go back to the system when freed instead of staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    const pawpath::ParseResult parsed = pawpath::ParseOptions(args);
    if (!parsed.ok()) {
        // One line, so the reason stays on the screen.
        std::fprintf(stderr, "pawpath: %s (see pawpath --help)\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", pawpath::Usage().c_str());
        return 0;
    }
    // In the browser main returns while the game goes on in the page's frame callback.
    auto app = std::make_unique<pawpath::App>(parsed.options);
    app->CountHeapWith(pawpath::ProcessHeapCounter());
    return pawpath::App::RunUntilDone(std::move(app));
}
