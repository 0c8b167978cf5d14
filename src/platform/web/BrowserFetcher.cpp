/*
 * Runs HTTP requests through the browser's fetch and hands each result to the callback given with
 * the request. Get files the callback under a new id in a table; answers from JavaScript, from
 * files and for refused URLs all come back through Answer, which takes the entry out and calls it.
 * The table and the counters are shared by all fetchers, so an entry carries its owner's number,
 * by which the destructor and CancelAll find their own.
 */
#include "platform/web/BrowserFetcher.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

// EM_JS's JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace pawpath {
namespace web {

namespace {

struct Pending {
    int owner = 0;
    std::function<void(HttpResult)> done;
};

// Fetches in flight by id, with the fetcher that asked; a fetcher gone or cancelled takes its
// entries out, so a late answer finds nothing and is dropped.
std::map<int, Pending>& InFlight() {
    static std::map<int, Pending> pending;
    return pending;
}
// Counts up with each request, so a late answer to a cancelled fetch does not match a newer one.
int nextId = 1;
int nextOwner = 1;

constexpr std::string_view kFileScheme = "file://";

}  // namespace

// Starts the browser's fetch; the answer comes back through pawpath_web_fetch_answer.
EM_JS(void, pawpath_web_fetch_start, (int id, const char* url, int timeoutMs, int maxBytes), {
    const address = UTF8ToString(url);
    const text = (value) => {
        const size = lengthBytesUTF8(value) + 1;
        const at = _malloc(size);
        stringToUTF8(value, at, size);
        return at;
    };
    const answer = (kind, status, bytes, error, retryAfter) => {
        const body = bytes || new Uint8Array(0);
        const bodyPtr = _malloc(body.length + 1);
        HEAPU8.set(body, bodyPtr);
        const errorPtr = text(error || "");
        const retryPtr = text(retryAfter || "");
        Module['_pawpath_web_fetch_answer'](id, kind, status, bodyPtr, body.length, errorPtr, retryPtr);
        _free(bodyPtr);
        _free(errorPtr);
        _free(retryPtr);
    };
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    fetch(address, { signal: abort.signal, cache: 'no-store', credentials: 'omit', redirect: 'follow' })
        .then(async (response) => {
            const chunks = [];
            let size = 0;
            const reader = response.body ? response.body.getReader() : null;
            while (reader) {
                const { done, value } = await reader.read();
                if (done) break;
                size += value.length;
                // Checked chunk by chunk, so an oversized body is cut off while it downloads. A
                // body of exactly maxBytes passes; one more byte is refused.
                if (size > maxBytes) {
                    abort.abort();
                    clearTimeout(timer);
                    answer(2, response.status, null, 'the body passes ' + maxBytes + ' bytes', "");
                    // Leaves before the normal answer below, so the id is answered once.
                    return;
                }
                chunks.push(value);
            }
            clearTimeout(timer);
            const bytes = new Uint8Array(size);
            let at = 0;
            for (const chunk of chunks) {
                // Joins the chunks end to end: chunks of 3 and 5 bytes land at offsets 0 and 3.
                bytes.set(chunk, at);
                at += chunk.length;
            }
            answer(0, response.status, bytes, "", response.headers.get('Retry-After') || "");
        })
        .catch((error) => {
            clearTimeout(timer);
            // No answer at all may be the network gone: the page looks again (web/page.js).
            if (Module['pawpathConnection']) Module['pawpathConnection'].check();
            const why = error && error.name === 'AbortError' ? 'timed out after ' + timeoutMs + ' ms' : String(error);
            answer(1, 0, null, why, "");
        });
});

// A file URL's answer, read from the page's own files, handed over in a later turn.
struct FileAnswer {
    int id;
    HttpResult result;
};

// Takes back the object Get allocated and frees it even when the fetcher has gone and Answer finds
// no entry.
void DeliverFile(void* data) {
    std::unique_ptr<FileAnswer> answer(static_cast<FileAnswer*>(data));
    BrowserFetcher::Answer(answer->id, std::move(answer->result));
}

HttpResult ReadFile(const HttpRequest& request) {
    HttpResult result;
    std::ifstream in(request.url.substr(kFileScheme.size()), std::ios::binary);
    if (!in) {
        result.error = "cannot read " + request.url;
        return result;
    }
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (body.size() > request.maxBodyBytes) {
        result.kind = HttpResult::Kind::TooLarge;
        return result;
    }
    result.kind = HttpResult::Kind::Response;
    // A file has no status of its own; 200 makes it look like a successful http response.
    result.status = 200;
    result.body = std::move(body);
    return result;
}

BrowserFetcher::BrowserFetcher() : owner_(nextOwner++) {}

BrowserFetcher::~BrowserFetcher() {
    // Drops the callbacks without calling them, unlike CancelAll, since their owner is going away.
    std::erase_if(InFlight(), [this](const auto& entry) { return entry.second.owner == owner_; });
}

void BrowserFetcher::Get(const HttpRequest& request, std::function<void(HttpResult)> done) {
    const int id = nextId++;
    // Filed before anything is started, so that whichever path answers finds the entry.
    InFlight()[id] = Pending{owner_, std::move(done)};
    if (request.url.rfind(kFileScheme, 0) == 0) {
        // The file is read now, but its result is delivered by a zero-delay timer, after Get has
        // returned.
        emscripten_async_call(DeliverFile, new FileAnswer{id, ReadFile(request)}, 0);
        return;
    }
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
        HttpResult refused;
        refused.error = "not an http, https or file URL: " + request.url;
        emscripten_async_call(DeliverFile, new FileAnswer{id, std::move(refused)}, 0);
        return;
    }
    // 2.5 seconds become 2500 ms. A timeout that truncates to 0 is raised to 1 ms. The timer is
    // stopped after the last chunk, so it bounds the connection and the body together.
    const int timeoutMs = int(request.totalTimeoutSeconds * 1000);
    pawpath_web_fetch_start(id, request.url.c_str(), timeoutMs > 0 ? timeoutMs : 1, int(request.maxBodyBytes));
}

void BrowserFetcher::CancelAll() {
    // The browser's fetch goes on, but its answer finds no entry: each done() hears Canceled now.
    std::map<int, Pending> mine;
    for (auto it = InFlight().begin(); it != InFlight().end();) {
        if (it->second.owner == owner_) {
            // The iterator moves on before its node is taken out, because extracting the node
            // would leave it pointing outside the table.
            mine.insert(InFlight().extract(it++));
        } else {
            ++it;
        }
    }
    // The callbacks run from a separate map, so one that calls Get or CancelAll changes the shared
    // table and not the map being walked here.
    for (auto& [id, pending] : mine) {
        HttpResult canceled;
        canceled.kind = HttpResult::Kind::Canceled;
        pending.done(std::move(canceled));
    }
}

void BrowserFetcher::Answer(int id, HttpResult result) {
    auto it = InFlight().find(id);
    if (it == InFlight().end()) return;
    // The callback is moved out and its entry erased before the call, so it may start a new
    // request or destroy its fetcher, and a second answer to the same id finds nothing.
    std::function<void(HttpResult)> done = std::move(it->second.done);
    InFlight().erase(it);
    done(std::move(result));
}

}  // namespace web

std::unique_ptr<IHttpFetcher> MakeHttpFetcher() { return std::make_unique<web::BrowserFetcher>(); }

}  // namespace pawpath

extern "C" EMSCRIPTEN_KEEPALIVE void pawpath_web_fetch_answer(int id, int kind, int status, const char* body,
                                                               int bodyLength, const char* error, const char* retryAfter) {
    using pawpath::HttpResult;
    HttpResult result;
    // The numbers are those passed to answer() in the JavaScript above: 0 for a response, 1 for a
    // failed fetch, 2 for a body over the limit. Any other number counts as failed.
    result.kind = kind == 0 ? HttpResult::Kind::Response : kind == 2 ? HttpResult::Kind::TooLarge : HttpResult::Kind::Failed;
    result.status = status;
    // Copied by length because a body may hold zero bytes, and copied now because the JavaScript
    // frees its buffer as soon as this call returns.
    if (result.kind == HttpResult::Kind::Response) result.body.assign(body, std::size_t(bodyLength));
    result.error = error;
    result.retryAfter = retryAfter;
    pawpath::web::BrowserFetcher::Answer(id, std::move(result));
}
