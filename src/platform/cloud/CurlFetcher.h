#pragma once
// IHttpFetcher over libcurl: each fetch runs on a worker thread of its own (there is one fetch a
// run), bounded by the request's connect and total timeouts; CancelAll aborts the transfer from
// curl's progress callback and joins the threads. A file:// URL is read without libcurl
// (FileFetch), which is loaded on the worker of the first http or https fetch (CurlLibrary).
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cloud/HttpFetcher.h"

namespace pawpath {

class CurlFetcher : public IHttpFetcher {
public:
    CurlFetcher();
    ~CurlFetcher() override;
    CurlFetcher(const CurlFetcher&) = delete;
    CurlFetcher& operator=(const CurlFetcher&) = delete;

    void Get(const HttpRequest& request, std::function<void(HttpResult)> done) override;
    void CancelAll() override;

    // The transfer itself, on the calling thread; `cancel` is polled while it runs. Without
    // libcurl an http or https fetch fails, its error saying why.
    static HttpResult Fetch(const HttpRequest& request, const std::atomic<bool>& cancel);

private:
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::atomic<bool> cancel_{false};
};

}  // namespace pawpath
