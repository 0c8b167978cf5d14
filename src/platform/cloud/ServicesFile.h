#pragma once
// The services file (assets/services.json, or --services FILE): which project the hosted services
// belong to, where the remote settings come from and which file in the data folder takes the
// analytics events. The services' dependency check is this file being present and valid.
//
//   {"project_id": "pawpath", "remote_config_url": "remote_config.json",
//    "analytics_file": "analytics.jsonl"}
//
// A remote_config_url without a scheme is a file beside the services file; otherwise it must be
// http, https or file. analytics_file is a plain file name ending in .jsonl (it cannot leave the
// data folder, nor name the store or the log beside it).
// Optional: remote_config_connect_timeout_seconds (5), remote_config_timeout_seconds (10),
// analytics_max_file_bytes (4 MiB), battle_relay (the friend battle's relay, "HOST:PORT"),
// battle_relay_ws (its WebSocket URL for the browser build, "wss://HOST:PORT").
#include <cstddef>
#include <filesystem>
#include <string>
#include <algorithm>
#include <string_view>

namespace pawpath {

struct ServicesConfig {
    std::string projectId;
    std::string remoteConfigUrl;
    std::string analyticsFile = "analytics.jsonl";
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 10;
    std::size_t analyticsMaxFileBytes = 4u << 20;
    std::string battleRelay;       // empty: not given
    std::string battleRelayWs;     // the relay's WebSocket URL, for the browser build; empty: not given
    std::string privacyPolicyUrl;  // the consent form's link; empty: not given
};

struct ServicesCheck {
    static constexpr std::string_view kAvailable = "Available";
    static constexpr std::string_view kMissing = "ServicesFileMissing";
    static constexpr std::string_view kDamaged = "ServicesFileDamaged";

    std::string status;  // one of the three names above
    std::string error;   // what is wrong, naming the file; empty when available
    ServicesConfig config;
    bool Available() const { return status == kAvailable; }
};

// Reads the file: only a regular file of at most 64 KB.
ServicesCheck CheckServicesFile(const std::filesystem::path& file);
// The same checks on text already read; `file` names it and places a remote_config_url beside it.
ServicesCheck ParseServicesFile(std::string_view text, const std::filesystem::path& file);
// True for the URLs the remote settings may come from: http://, https://, file://.
inline bool IsRemoteConfigUrl(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "file://"})
        if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
    return false;
}
// True for a web page the game may open in the browser: https://, a host of letters, digits,
// dots and hyphens, then a path and query of URL-safe characters only (nothing a shell, a quote or
// a control character could make something else of).
inline bool IsPolicyUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.substr(0, kScheme.size()) != kScheme || url.size() > 2048) return false;
    const std::string_view rest = url.substr(kScheme.size());
    const std::size_t hostEnd = std::min(rest.find('/'), rest.size());
    if (hostEnd == 0 || rest[0] == '.' || rest[0] == '-') return false;
    const auto in = [](char c, std::string_view set) { return set.find(c) != std::string_view::npos; };
    const auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (alnum(c)) continue;
        if (i < hostEnd ? !in(c, ".-") : !in(c, "/-._~?#=&%+")) return false;
    }
    return true;
}
// file:// URL of an absolute path, with the characters a URL cannot carry percent-encoded.
std::string FileUrl(const std::filesystem::path& absolute);

}  // namespace pawpath
