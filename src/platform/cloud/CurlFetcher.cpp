#include "platform/cloud/CurlFetcher.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

namespace pawpath {
namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    HttpResult result;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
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

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

CurlFetcher::CurlFetcher() { InitCurlOnce(); }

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
    for (std::thread& worker : workers)
        if (worker.joinable()) worker.join();
    std::lock_guard lock(mutex_);
    cancel_ = false;
}

HttpResult CurlFetcher::Fetch(const HttpRequest& request, const std::atomic<bool>& cancel) {
    InitCurlOnce();
    Transfer t;
    t.maxBody = request.maxBodyBytes;
    t.cancel = &cancel;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        t.result.error = "libcurl could not start a transfer";
        return t.result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // Only what a settings document can come from; a redirect never leads to a local file.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "pawpath");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

    const CURLcode code = curl_easy_perform(c);
    HttpResult& r = t.result;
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
        r.error = errorText[0] ? errorText : curl_easy_strerror(code);
        return r;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    const char* scheme = nullptr;
    curl_easy_getinfo(c, CURLINFO_SCHEME, &scheme);
    const bool file = scheme && (std::string_view(scheme) == "FILE" || std::string_view(scheme) == "file");
    r.kind = HttpResult::Kind::Response;
    r.status = file && status == 0 ? 200 : status;
    return r;
}

}  // namespace pawpath

namespace pawpath {

std::unique_ptr<IHttpFetcher> MakeHttpFetcher() { return std::make_unique<CurlFetcher>(); }

}  // namespace pawpath
