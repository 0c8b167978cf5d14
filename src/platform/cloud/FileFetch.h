#pragma once
// A file:// URL read as the fetcher answers it, without a network library: the remote settings
// of a run usually come from a file beside the services file. It answers as libcurl did for such
// a URL: the host empty, localhost or 127.0.0.1; the path percent-decoded, with its dot segments
// and any query or fragment taken off; 200 and the bytes, the same error texts and the same size
// limit. Only a regular file is read: a folder, a FIFO or a device is refused at once.
#include <atomic>
#include <string_view>

#include "platform/cloud/HttpFetcher.h"

namespace pawpath {

// True when the URL is a file:// one (the scheme in any case).
bool IsFileUrl(std::string_view url);

// Reads it on the calling thread; a cancel asked for between pieces ends it as Canceled.
HttpResult FetchFile(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

}  // namespace pawpath
