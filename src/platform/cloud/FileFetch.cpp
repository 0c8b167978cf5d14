/*
 * Turns a file URL into a path, reads it and reports the outcome in the same HttpResult an HTTP
 * fetch gives. FetchFile checks the URL's characters and host, cuts off the query and fragment,
 * resolves dot segments, decodes percent escapes and then reads the file. That order matters,
 * because an escaped "?" or "#" must remain part of the name. A fault at any step ends in a result
 * with its own kind and error text.
 */
#include "platform/cloud/FileFetch.h"

#include <cctype>
#include <optional>
#include <string>

#include "platform/services/RegularFile.h"

namespace pawpath {
namespace {

constexpr std::string_view kScheme = "file://";
// libcurl's words for a URL it cannot take, kept so the log reads as it always did.
constexpr const char* kMalformed = "URL using bad/illegal format or missing URL";

// ASCII letters in either case count as equal; a difference in length settles it before any
// character is compared.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The path with its "." and ".." segments worked out (RFC 3986, 5.2.4).
std::string WithoutDotSegments(std::string_view in) {
    std::string out;
    // Removes the last segment with its slash, so "/a/b" becomes "/a". On an empty path it does
    // nothing, which is why ".." cannot climb above the root.
    const auto drop_last = [&out] {
        const std::size_t slash = out.rfind('/');
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    // Each pass shortens the input or ends it, moving whole segments to out. "/a/./b/../c" puts
    // out "/a", skips "/.", puts out "/b", drops it again at "/..", and ends as "/a/c".
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.remove_prefix(3);
        } else if (in.starts_with("./")) {
            in.remove_prefix(2);
        } else if (in.starts_with("/./")) {
            in.remove_prefix(2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../")) {
            in.remove_prefix(3);
            drop_last();
        } else if (in == "/..") {
            in = "/";
            drop_last();
        } else if (in == "." || in == "..") {
            in = {};
        } else {
            // The search starts at 1 to step over the segment's own leading slash, so at least one
            // character is taken and the loop moves on.
            const std::size_t end = in.find('/', 1);
            const std::size_t n = end == std::string_view::npos ? in.size() : end;
            out.append(in.substr(0, n));
            in.remove_prefix(n);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX decoded; a % not followed by two hex digits stays as it is. Nothing when it decodes to a
// NUL, which no file name holds.
std::optional<std::string> PercentDecoded(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Both digits must lie inside the text: "%41" passes at i = 0 because 2 < 3, while "%4" is
        // copied unchanged. A lo below 0 covers every case that is not an escape.
        const int hi = in[i] == '%' && i + 2 < in.size() ? HexDigit(in[i + 1]) : -1;
        const int lo = hi >= 0 ? HexDigit(in[i + 2]) : -1;
        if (lo < 0) {
            out += in[i];
            continue;
        }
        const char c = static_cast<char>(hi * 16 + lo);
        if (c == '\0') return std::nullopt;
        out += c;
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return out;
}

HttpResult Failed(std::string why) {
    HttpResult r;
    r.kind = HttpResult::Kind::Failed;
    r.error = std::move(why);
    return r;
}

HttpResult TooLarge(std::size_t limit) {
    HttpResult r;
    r.kind = HttpResult::Kind::TooLarge;
    r.error = "larger than " + std::to_string(limit) + " bytes";
    return r;
}

}  // namespace

// substr stops at the end of a short URL, so one under seven characters fails on length instead of
// throwing.
bool IsFileUrl(std::string_view url) { return SameLetters(url.substr(0, kScheme.size()), kScheme); }

HttpResult FetchFile(const HttpRequest& request, const std::atomic<bool>* cancel) {
    std::string_view url = request.url;
    if (!IsFileUrl(url)) return Failed(kMalformed);
    url.remove_prefix(kScheme.size());
    // Spaces, control characters and DEL must come percent-encoded; bytes from 0x80 up pass, so
    // raw UTF-8 names work.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return Failed(kMalformed);
    // What follows the scheme is a host (none, or this machine), then the path.
    const std::size_t slash = url.find('/');
    if (slash == std::string_view::npos) return Failed(kMalformed);
    const std::string_view host = url.substr(0, slash);
    if (!host.empty() && !SameLetters(host, "localhost") && host != "127.0.0.1") return Failed(kMalformed);
    std::string_view rawPath = url.substr(slash);
    // Cut before decoding: "/a%3Fb?x=1" becomes "/a%3Fb" and then names the file "/a?b".
    rawPath = rawPath.substr(0, rawPath.find_first_of("?#"));
    const std::string path = WithoutDotSegments(rawPath);
    const std::optional<std::string> name = PercentDecoded(path);
    if (!name) return Failed(kMalformed);

    // Only a regular file: a FIFO or a device would hold the fetch (and the game's exit) for
    // ever, and a folder is no answer.
    HttpResult r;
    // The bytes go straight into r.body. Every fault below returns a different result, so a partly
    // read body never reaches the caller.
    const RegularFileRead read =
        ReadRegularFile(*name, request.maxBodyBytes, r.body, cancel, request.totalTimeoutSeconds);
    switch (read.fault) {
        case RegularFileRead::Fault::None: break;
        case RegularFileRead::Fault::TooLarge: return TooLarge(request.maxBodyBytes);
        case RegularFileRead::Fault::Stopped: {
            HttpResult canceled;
            canceled.kind = HttpResult::Kind::Canceled;
            canceled.error = "canceled";
            return canceled;
        }
        // Error texts use path, which is still percent-encoded, rather than the decoded name, so
        // an escaped line break stays escaped.
        case RegularFileRead::Fault::NotRegular: return Failed(path + " " + read.error);
        case RegularFileRead::Fault::TimedOut:
            return Failed("Operation timed out after " +
                          std::to_string(static_cast<long>(request.totalTimeoutSeconds * 1000)) + " milliseconds");
        case RegularFileRead::Fault::Missing:
        case RegularFileRead::Fault::Unreadable: return Failed("Couldn't open file " + path);
    }
    // A file has no status of its own; 200 lets callers that test for 2xx treat it like a web
    // answer.
    r.kind = HttpResult::Kind::Response;
    r.status = 200;
    return r;
}

}  // namespace pawpath
