/*
 * Turns a store identifier into a link and opens it: Open calls For, which calls IsStoreId, and a
 * refused identifier or an empty opener logs one error and ends the chain before anything is
 * opened.
 */
#include "screens/StoreLink.h"

#include "platform/services/Log.h"

namespace pawpath {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The refused text goes into the log; keep it short and printable.
std::string Printable(std::string_view text) {
    constexpr std::size_t kShown = 64;
    std::string shown;
    for (char c : text.substr(0, kShown)) {
        // Where char is signed, bytes from 0x80 up would be negative; the cast makes the range
        // test plain. Each such byte becomes its own question mark.
        const auto u = static_cast<unsigned char>(c);
        shown += (u < 0x20 || u >= 0x7f || c == '"') ? '?' : c;
    }
    if (text.size() > kShown) shown += "...";
    return shown;
}

}  // namespace

bool StoreLink::IsStoreId(std::string_view id) {
    if (id.empty() || id.size() > kMaxStoreIdLength) return false;
    // True while the next character must begin a name: "a.b1" passes, "a..b" fails at the second
    // dot, "a.1b" at the digit and "a." after the loop.
    bool segmentStart = true;
    for (char c : id) {
        if (c == '.') {
            if (segmentStart) return false;  // empty name: leading dot or ".."
            segmentStart = true;
            continue;
        }
        if (segmentStart && !IsLetter(c)) return false;
        if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
        segmentStart = false;
    }
    return !segmentStart;  // no trailing dot
}

std::optional<std::string> StoreLink::For(std::string_view id) {
    if (!IsStoreId(id)) {
        Log::Error("Store link refused: \"" + Printable(id) +
                   "\" is not a store identifier (letters, digits, underscores and dots)");
        return std::nullopt;
    }
    std::string link(kFormat);
    // 3 is the length of the placeholder, which kFormat must contain, or replace would throw. The
    // characters IsStoreId admits need no escaping in a URL.
    link.replace(link.find("{0}"), 3, id);
    return link;
}

bool StoreLink::Open(std::string_view id, const Opener& open) {
    const std::optional<std::string> link = For(id);
    if (!link) return false;
    // Calling an empty std::function would throw, so it counts as a failure here.
    if (!open) {
        Log::Error("Store link not opened: no link opener");
        return false;
    }
    return open(*link);
}

}  // namespace pawpath
