/*
 * Turns the services file into a checked ServicesConfig, or into a status and an error that names
 * the file. CheckServicesFile reads the text and tells a missing file from an unusable one, then
 * hands over to ParseServicesFile, which tests the fields one after another and stops at the first
 * fault. Refusals other than a missing file go through Damaged, which builds a fresh
 * ServicesCheck, so fields read before the fault are dropped and the config holds only defaults.
 */
#include "platform/cloud/ServicesFile.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <system_error>

#include "platform/services/RegularFile.h"
#include "platform/services/ShownText.h"

namespace pawpath {
namespace {

// The refusal in CheckServicesFile spells this limit out as 64 KB, so the two change together.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The analytics file is cut at its last line break and rotated by its writer: it may only be a
// file of its own form, never the store or the log the game keeps in the same folder.
bool AnalyticsFileName(const std::string& name) {
    constexpr std::string_view kEnding = ".jsonl";
    if (name.size() <= kEnding.size() || name.size() > 128 || !name.ends_with(kEnding)) return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would be caught by a test for
        // below 0x20; as unsigned they pass, so UTF-8 names are accepted.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\') return false;
    }
    return true;
}

ServicesCheck Damaged(const std::filesystem::path& file, const std::string& why) {
    ServicesCheck check;
    check.status = ServicesCheck::kDamaged;
    check.error = "Services file " + ShownText(file.string()) + ": " + why;
    return check;
}

}  // namespace

std::string FileUrl(const std::filesystem::path& absolute) {
    std::string url = "file://";
    for (unsigned char c : absolute.generic_string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

ServicesCheck CheckServicesFile(const std::filesystem::path& file) {
    std::string text;
    const RegularFileRead read = ReadRegularFile(file, kMaxFileBytes, text);
    if (read.fault == RegularFileRead::Fault::Missing) {
        ServicesCheck check;
        check.status = ServicesCheck::kMissing;
        check.error = "Services file " + ShownText(file.string()) + " is missing";
        return check;
    }
    if (read.fault == RegularFileRead::Fault::TooLarge) return Damaged(file, "larger than 64 KB");
    if (!read.Ok()) return Damaged(file, read.error);
    return ParseServicesFile(text, file);
}

ServicesCheck ParseServicesFile(std::string_view text, const std::filesystem::path& file) {
    ServicesCheck check;
    std::error_code ec;
    auto damaged = [&](const std::string& why) { return Damaged(file, why); };
    // Without exceptions every fault of the document is refused alike, a number no double
    // holds (1e400) included.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return damaged("not valid JSON");
    if (!doc.is_object()) return damaged("not a JSON object");

    // An absent optional key passes and leaves `out` at its default; a key that is present must
    // hold a non-empty string, so null or "" is refused even for an optional one.
    auto text_field = [&](const char* key, std::string& out, bool required) {
        auto it = doc.find(key);
        if (it == doc.end()) return !required;
        if (!it->is_string() || it->get<std::string>().empty()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto seconds_field = [&](const char* key, double& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return true;
        if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 120) return false;
        out = it->get<double>();
        return true;
    };
    ServicesConfig& c = check.config;
    if (!text_field("project_id", c.projectId, true)) return damaged("\"project_id\" must be a non-empty string");
    std::string url;
    if (!text_field("remote_config_url", url, true))
        return damaged("\"remote_config_url\" must be a non-empty string");
    if (url.find("://") == std::string::npos) {
        c.remoteConfigUrl = FileUrl(std::filesystem::absolute(file, ec).parent_path() / url);
    } else if (IsRemoteConfigUrl(url)) {
        c.remoteConfigUrl = url;
    } else {
        return damaged("\"remote_config_url\" must be http://, https://, file:// or a file beside it");
    }
    if (!text_field("analytics_file", c.analyticsFile, true) || !AnalyticsFileName(c.analyticsFile))
        return damaged("\"analytics_file\" must be a plain file name ending in .jsonl (the data folder's analytics file)");
    if (!seconds_field("remote_config_connect_timeout_seconds", c.connectTimeoutSeconds))
        return damaged("\"remote_config_connect_timeout_seconds\" must be seconds above 0 and at most 120");
    if (!seconds_field("remote_config_timeout_seconds", c.totalTimeoutSeconds))
        return damaged("\"remote_config_timeout_seconds\" must be seconds above 0 and at most 120");
    if (auto it = doc.find("analytics_max_file_bytes"); it != doc.end()) {
        // The type test comes before the conversions: -1 is stored as signed and 4096.0 as
        // floating point, so neither is turned into an unsigned number here.
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() < 4096 || it->get<std::uint64_t>() > (1ull << 32))
            return damaged("\"analytics_max_file_bytes\" must be a whole number from 4096 to 4294967296");
        c.analyticsMaxFileBytes = static_cast<std::size_t>(it->get<std::uint64_t>());
    }
    if (!text_field("battle_relay", c.battleRelay, false))
        return damaged("\"battle_relay\" must be a non-empty string, HOST:PORT");
    if (!text_field("battle_relay_ws", c.battleRelayWs, false))
        return damaged("\"battle_relay_ws\" must be a non-empty string, a ws:// or wss:// URL");
    // An empty string here means the key was absent, since text_field refuses an empty value; only
    // a given link is tested.
    if (!text_field("privacy_policy_url", c.privacyPolicyUrl, false) ||
        (!c.privacyPolicyUrl.empty() && !IsPolicyUrl(c.privacyPolicyUrl)))
        return damaged("\"privacy_policy_url\" must be an https:// address of plain URL characters");
    check.status = ServicesCheck::kAvailable;
    return check;
}

}  // namespace pawpath
