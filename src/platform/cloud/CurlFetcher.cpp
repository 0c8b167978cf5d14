/*
 * Answers each Get from a thread of its own, which runs Fetch and hands the result to the caller's
 * done. Fetch sends file URLs to FetchFile and the rest to CurlGet, where one Transfer on the
 * stack links the request to the curl callbacks. The shared cancel_ flag ends what is running:
 * CancelAll raises it, joins the threads and lowers it again. Because done runs on a worker, it
 * must not call CancelAll or destroy the fetcher, as the thread would then join itself.
 */
#include "platform/cloud/CurlFetcher.h"

#include <cctype>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/cloud/CurlLibrary.h"
#include "platform/cloud/FileFetch.h"

namespace pawpath {
namespace {

struct Transfer {
    HttpResult result;
    std::size_t maxBody = 0;
    // Set by OnBody, because curl reports its refusal as a plain write error that CurlGet could
    // not tell from another one.
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so the body never passes the limit: with maxBody 10 and 8 bytes
    // held, a piece of 2 fits and a piece of 3 ends the transfer.
    if (t.result.body.size() + n > t.maxBody) {
        t.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t.result.body.append(data, n);
    return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The line comes with a length and no terminating NUL. From "Retry-After: 120\r\n" the 12
    // characters of the name are cut, and trimming both ends leaves "120".
    std::string_view line(data, n);
    constexpr std::string_view kName = "retry-after:";
    if (line.size() > kName.size()) {
        bool match = true;
        for (std::size_t i = 0; i < kName.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(line[i])) == kName[i];
        if (match) {
            std::string_view value = line.substr(kName.size());
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
            t.result.retryAfter = std::string(value);
        }
    }
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    return t.cancel->load() ? 1 : 0;  // non-zero aborts the transfer
}

HttpResult CurlGet(const CurlLibrary& lib, const HttpRequest& request, const std::atomic<bool>& cancel) {
    Transfer t;
    t.maxBody = request.maxBodyBytes;
    t.cancel = &cancel;
    const auto cleanup = [&lib](CURL* curl) { lib.easy_cleanup(curl); };
    std::unique_ptr<CURL, decltype(cleanup)> curl(lib.easy_init(), cleanup);
    if (!curl) {
        t.result.error = "libcurl could not start a transfer";
        return t.result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    // easy_setopt is variadic, so a number must have the exact type curl reads back, hence 1L and
    // the casts. NOSIGNAL keeps curl's timeouts off signals, which do not mix with worker threads,
    // and OnProgress is called only while NOPROGRESS is 0.
    const auto set = lib.easy_setopt;
    set(c, CURLOPT_URL, request.url.c_str());
    // Only what a settings document can come from (files are read without libcurl); a redirect
    // never leads to a local file.
    set(c, CURLOPT_PROTOCOLS_STR, "http,https");
    set(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(c, CURLOPT_FOLLOWLOCATION, 1L);
    set(c, CURLOPT_MAXREDIRS, 5L);
    set(c, CURLOPT_NOSIGNAL, 1L);
    set(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
    set(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutSeconds * 1000));
    set(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    set(c, CURLOPT_USERAGENT, "pawpath");
    set(c, CURLOPT_ERRORBUFFER, errorText);
    set(c, CURLOPT_WRITEFUNCTION, OnBody);
    set(c, CURLOPT_WRITEDATA, &t);
    set(c, CURLOPT_HEADERFUNCTION, OnHeader);
    set(c, CURLOPT_HEADERDATA, &t);
    set(c, CURLOPT_NOPROGRESS, 0L);
    set(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    set(c, CURLOPT_XFERINFODATA, &t);

    const CURLcode code = lib.easy_perform(c);
    HttpResult& r = t.result;
    // Cancellation is tested first, so a transfer that broke in another way after the flag was
    // raised still counts as canceled; one that finished keeps its answer.
    if (code == CURLE_ABORTED_BY_CALLBACK || (code != CURLE_OK && cancel.load())) {
        r.kind = HttpResult::Kind::Canceled;
        r.body.clear();
        r.error = "canceled";
        return r;
    }
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.kind = HttpResult::Kind::TooLarge;
        r.body.clear();
        r.error = "larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        return r;
    }
    if (code != CURLE_OK) {
        r.kind = HttpResult::Kind::Failed;
        r.body.clear();
        r.error = errorText[0] ? errorText : lib.easy_strerror(code);
        return r;
    }
    // Every HTTP status arrives here as a Response, 404 and 500 included; judging it is left to
    // the caller.
    long status = 0;
    lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.kind = HttpResult::Kind::Response;
    r.status = status;
    return r;
}

}  // namespace

CurlFetcher::CurlFetcher() = default;

CurlFetcher::~CurlFetcher() { CancelAll(); }

void CurlFetcher::Get(const HttpRequest& request, std::function<void(HttpResult)> done) {
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, request, done = std::move(done)] { done(Fetch(request, cancel_)); });
}

void CurlFetcher::CancelAll() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
        cancel_ = true;
    }
    // Joined without the lock, so a done that calls Get cannot block on mutex_ while this thread
    // waits for it.
    for (std::thread& worker : workers)
        if (worker.joinable()) worker.join();
    std::lock_guard lock(mutex_);
    // Lowered only after the joins; any earlier, a running transfer could miss the request to
    // stop.
    cancel_ = false;
}

HttpResult CurlFetcher::Fetch(const HttpRequest& request, const std::atomic<bool>& cancel) {
    if (IsFileUrl(request.url)) return FetchFile(request, &cancel);
    std::string error;
    const CurlLibrary* lib = CurlLibrary::Get(error);
    if (!lib) {
        HttpResult r;
        r.error = error;
        return r;
    }
    return CurlGet(*lib, request, cancel);
}

}  // namespace pawpath

namespace pawpath {

std::unique_ptr<IHttpFetcher> MakeHttpFetcher() { return std::make_unique<CurlFetcher>(); }

}  // namespace pawpath
