#pragma once
// One GET of a small document, answered later on any thread. The desktop does it on a worker
// thread (CurlFetcher: libcurl, or a plain read for a file URL); a build without threads puts its
// own fetch behind this interface.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pawpath {

struct HttpRequest {
    std::string url;                  // http, https or file
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 10;
    std::size_t maxBodyBytes = 64 * 1024;
};

struct HttpResult {
    enum class Kind {
        Response,  // the server answered: status and body are set (a file read gives 200)
        Failed,    // no answer: refused, timed out, unreadable file, bad URL (error says why)
        TooLarge,  // the body would pass maxBodyBytes; nothing of it is kept
        Canceled,  // CancelAll ended it
    };
    Kind kind = Kind::Failed;
    long status = 0;
    std::string body;
    std::string retryAfter;  // the Retry-After header, when the server sent one
    std::string error;
};

class IHttpFetcher {
public:
    virtual ~IHttpFetcher() = default;
    // `done` is called exactly once, on any thread, unless the fetcher is destroyed first; after
    // CancelAll has returned it has been called for every Get made before.
    virtual void Get(const HttpRequest& request, std::function<void(HttpResult)> done) = 0;
    // Ends every fetch in flight (their `done` gets Canceled) and waits until they have ended.
    virtual void CancelAll() = 0;
};

// The platform's fetcher: libcurl on worker threads on the desktop, the browser's fetch there.
std::unique_ptr<IHttpFetcher> MakeHttpFetcher();

}  // namespace pawpath
