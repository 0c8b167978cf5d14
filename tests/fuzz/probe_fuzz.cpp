// The board probe on any input: it answers (exit 0) or refuses with one "error: line N: ..." and
// nothing on its output (exit 2); it never crashes or hangs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "probe/BoardProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    const int code = pawpath::RunBoardProbe(in, out, err);
    if (code == 0) {
        if (!err.str().empty()) std::abort();
    } else if (code == 2) {
        const std::string e = err.str();
        if (!out.str().empty() || e.rfind("error: line ", 0) != 0 || e.find('\n') != e.size() - 1) std::abort();
    } else {
        std::abort();
    }
    return 0;
}
