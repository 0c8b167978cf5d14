#pragma once
// IHttpFetcher in the browser, which has no threads: http and https through the browser's
// fetch, bounded by the request's total timeout and body limit; file URLs read from the page's
// own files (the preloaded assets). Every answer arrives on the main thread, in a later turn
// of the browser's event loop, never inside Get.
#include <map>
#include <memory>

#include "platform/cloud/HttpFetcher.h"

namespace pawpath::web {

class BrowserFetcher : public IHttpFetcher {
public:
    BrowserFetcher();
    ~BrowserFetcher() override;
    BrowserFetcher(const BrowserFetcher&) = delete;
    BrowserFetcher& operator=(const BrowserFetcher&) = delete;

    void Get(const HttpRequest& request, std::function<void(HttpResult)> done) override;
    void CancelAll() override;

    // From the page's JavaScript: the answer to fetch `id`.
    static void Answer(int id, HttpResult result);

private:
    int owner_;  // this fetcher's number in the table of live fetchers
};

}  // namespace pawpath::web
