// The analytics lines pawpath-events reads, on any bytes: every line is counted as an event or
// skipped with a warning naming it, and the names it reports show no control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "events/EventCounts.h"

namespace {

bool Printable(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    pawpath::EventCounts counts;
    pawpath::CountEventLines(in, "analytics.jsonl", counts);
    long long lines = 0, blank = 0, start = 0;
    // Counts non-empty lines independently of the code under test. The index runs one past the
    // last character so that a final line without a line break is counted too: "a\n\nb" gives 2
    // lines, closed at i = 1 and i = 4, and the empty one between them is left out.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') continue;
        if (i > std::size_t(start)) {
            ++lines;
        } else if (i < text.size()) {
            ++blank;
        }
        start = static_cast<long long>(i) + 1;
    }
    // Each non-empty line must end up in exactly one of the two totals; a line dropped or counted
    // twice breaks the sum.
    if (counts.lines + static_cast<long long>(counts.warnings.size()) != lines) std::abort();
    long long byName = 0;
    for (const auto& [name, n] : counts.events) {
        if (!Printable(name) || n <= 0) std::abort();
        byName += n;
    }
    if (byName != counts.lines) std::abort();
    long long byParameter = 0;
    // Unlike the sum over names, this one may fall short of the event count but may not pass it.
    for (const auto& [name, n] : counts.withParameter) {
        if (!Printable(name)) std::abort();
        byParameter += n;
    }
    if (byParameter > counts.lines) std::abort();
    const std::string report = pawpath::FormatCounts(counts);
    // The report spans several lines, so the line break is the one control character let through.
    for (const char c : report)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) std::abort();
    return 0;
}
