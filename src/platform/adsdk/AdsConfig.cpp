/*
 * Turns a JSON text into ad settings by laying its values over built-in defaults. LoadAdsConfig
 * reads the file and passes its text to ParseAdsConfig, which walks the document through small
 * readers, one for each shape of value. A reader returns an empty string on success and otherwise
 * an error naming the field, and the first error ends the parse. A failed load still returns the
 * complete defaults beside its error, never a mixture, so callers check Ok() to tell the two
 * apart.
 */
#include "platform/adsdk/AdsConfig.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/RegularFile.h"
#include "platform/services/ShownText.h"

namespace pawpath {
namespace {

using nlohmann::json;

struct Range {
    double min;
    double max;
};
constexpr Range kShare{0, 1};
constexpr Range kLatency{0, 60};
constexpr Range kVideo{0.5, 120};
// Far above any real file (a few hundred bytes), far below what would cost memory.
constexpr std::size_t kMaxFileBytes = 1u << 20;

// Each reader returns an error text naming the field, or nothing.
std::string ReadNumber(const json& object, const std::string& path, const char* key, Range range, double& out) {
    const auto it = object.find(key);
    if (it == object.end()) return {};  // the default stays
    const std::string field = path + "." + key;
    if (!it->is_number()) return field + ": must be a number";
    const double value = it->get<double>();
    // Written as a negated "inside" test, so a NaN, which fails every comparison, would be refused
    // as well.
    if (!(value >= range.min && value <= range.max)) {
        std::ostringstream text;
        text << field << ": " << value << " is outside " << range.min << ".." << range.max;
        return text.str();
    }
    out = value;
    return {};
}

std::string ReadBool(const json& object, const std::string& path, const char* key, bool& out) {
    const auto it = object.find(key);
    if (it == object.end()) return {};
    // Only JSON true and false pass; 1 or "true" is an error.
    if (!it->is_boolean()) return path + "." + key + ": must be true or false";
    out = it->get<bool>();
    return {};
}

// Unlike the number and boolean readers, this one has no default to fall back on: a missing key is
// an error, and so is an empty string.
std::string ReadText(const json& object, const std::string& path, const char* key, std::string& out) {
    const auto it = object.find(key);
    const std::string field = path + "." + key;
    if (it == object.end()) return field + ": is missing";
    if (!it->is_string() || it->get<std::string>().empty()) return field + ": must be a non-empty string";
    out = it->get<std::string>();
    return {};
}

// Catches misspellings: without it "fillrate" would be ignored and the default would quietly stay.
// Keys come from the file, so they go through ShownText before entering the message. An empty path
// means the top level, where no dot is put in front.
std::string CheckKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) return (path.empty() ? ShownText(it.key()) : path + "." + ShownText(it.key())) + ": unknown field";
    }
    return {};
}

// With video false only fillRate and loadLatency are accepted, so a videoSeconds under a banner is
// refused as an unknown field rather than ignored.
std::string ReadKind(const json& parent, const std::string& path, const char* key, bool video, AdKindConfig& kind) {
    const auto it = parent.find(key);
    if (it == parent.end()) return {};
    const std::string at = path + "." + key;
    if (!it->is_object()) return at + ": must be an object";
    const json& o = *it;
    std::string e;
    if (video) {
        if (!(e = CheckKeys(o, at, {"fillRate", "loadLatency", "failToOpen", "videoSeconds", "closeAfter"})).empty())
            return e;
    } else if (!(e = CheckKeys(o, at, {"fillRate", "loadLatency"})).empty()) {
        return e;
    }
    if (!(e = ReadNumber(o, at, "fillRate", kShare, kind.fillRate)).empty()) return e;
    if (!(e = ReadNumber(o, at, "loadLatency", kLatency, kind.loadLatency)).empty()) return e;
    if (!video) return {};
    if (!(e = ReadNumber(o, at, "failToOpen", kShare, kind.failToOpen)).empty()) return e;
    if (!(e = ReadNumber(o, at, "videoSeconds", kVideo, kind.videoSeconds)).empty()) return e;
    // The upper bound is the video length just read, so videoSeconds has to come first. With
    // videoSeconds 2, an explicit closeAfter of 3 is refused as outside 0..2.
    if (!(e = ReadNumber(o, at, "closeAfter", {0, kind.videoSeconds}, kind.closeAfter)).empty()) return e;
    // The file may shorten the video without mentioning closeAfter. A default of 3 with
    // videoSeconds 2 then becomes 2, which keeps closeAfter within the video.
    if (o.find("closeAfter") == o.end() && kind.closeAfter > kind.videoSeconds) kind.closeAfter = kind.videoSeconds;
    return {};
}

// The banner flag decides whether a "banner" key is known at all; for a network read without it,
// that key is an error. An absent network keeps its defaults whole.
std::string ReadNetwork(const json& root, const char* key, bool banner, NetworkConfig& network) {
    const auto it = root.find(key);
    if (it == root.end()) return {};
    const std::string at = key;
    if (!it->is_object()) return at + ": must be an object";
    const json& o = *it;
    std::string e;
    if (banner) {
        e = CheckKeys(o, at, {"initLatency", "initFails", "interstitial", "rewarded", "banner"});
    } else {
        e = CheckKeys(o, at, {"initLatency", "initFails", "interstitial", "rewarded"});
    }
    if (!e.empty()) return e;
    if (!(e = ReadNumber(o, at, "initLatency", kLatency, network.initLatency)).empty()) return e;
    if (!(e = ReadBool(o, at, "initFails", network.initFails)).empty()) return e;
    if (!(e = ReadKind(o, at, "interstitial", true, network.interstitial)).empty()) return e;
    if (!(e = ReadKind(o, at, "rewarded", true, network.rewarded)).empty()) return e;
    if (banner && !(e = ReadKind(o, at, "banner", false, network.banner)).empty()) return e;
    return {};
}

// A list in the file replaces the default creatives rather than adding to them. An empty list is
// refused, so a successful load has at least one creative.
std::string ReadCreatives(const json& root, std::vector<AdCreative>& creatives) {
    const auto it = root.find("creatives");
    if (it == root.end()) return {};
    if (!it->is_array() || it->empty()) return "creatives: must be a non-empty list";
    // Collected apart and moved over at the end, so an error in a later item leaves the caller's
    // list as it was.
    std::vector<AdCreative> read;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& item = (*it)[i];
        const std::string at = "creatives[" + std::to_string(i) + "]";
        if (!item.is_object()) return at + ": must be an object";
        std::string e;
        if (!(e = CheckKeys(item, at, {"picture", "icon", "title", "storeId"})).empty()) return e;
        AdCreative c;
        if (!(e = ReadText(item, at, "picture", c.picture)).empty()) return e;
        if (!(e = ReadText(item, at, "icon", c.icon)).empty()) return e;
        if (!(e = ReadText(item, at, "title", c.title)).empty()) return e;
        if (!(e = ReadText(item, at, "storeId", c.storeId)).empty()) return e;
        read.push_back(std::move(c));
    }
    creatives = std::move(read);
    return {};
}

}  // namespace

// The braces follow the member order of AdKindConfig: fill rate, load latency, share failing to
// open, video length, close delay. Network A's rewarded ad has 6 and 6, so its control appears
// only as the video ends; network B's has 6 and 3, halfway through. Values here do not pass
// through the range checks, so edits must keep to those ranges by hand.
AdsConfig AdsConfig::Defaults() {
    AdsConfig c;
    c.networkA.interstitial = {0.9, 1.0, 0.02, 5, 3};
    c.networkA.rewarded = {0.9, 1.2, 0.02, 6, 6};
    c.networkA.banner = {0.95, 0.8, 0, 5, 3};
    c.networkB.interstitial = {0.8, 1.1, 0.02, 5, 3};
    c.networkB.rewarded = {0.8, 1.3, 0.02, 6, 3};
    c.creatives = {{"Ads/Creative_01", "Ads/Icon_01", "Mochi Match", "com.pawpath.mochimatch"}};
    return c;
}

AdsConfigLoad ParseAdsConfig(std::string_view text, std::string_view fileName) {
    AdsConfigLoad result;
    result.config = AdsConfig::Defaults();
    const std::string file = ShownText(fileName);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // Every fault of the document: its syntax, and a number no double holds (1e400).
        std::string what = e.what();
        // Drops the library's bracketed prefix, so "[json.exception.parse_error.101] parse error
        // ..." starts at "parse error". A message of another form is kept whole.
        if (const auto colon = what.find("] "); what.starts_with("[json.exception.") && colon != std::string::npos)
            what = what.substr(colon + 2);
        result.error = file + ": (document): " + ShownText(what);
        return result;
    }
    // Restores the defaults because earlier fields may already be written: a valid networkA
    // followed by a bad networkB would otherwise leave A's values in the result.
    auto fail = [&](const std::string& e) {
        result.error = file + ": " + e;
        result.config = AdsConfig::Defaults();
        return result;
    };
    if (!root.is_object()) return fail("(document): must be a JSON object");
    std::string e;
    if (!(e = CheckKeys(root, "", {"networkA", "networkB", "consentLatency", "creatives"})).empty()) return fail(e);
    if (!(e = ReadNetwork(root, "networkA", true, result.config.networkA)).empty()) return fail(e);
    if (!(e = ReadNetwork(root, "networkB", false, result.config.networkB)).empty()) return fail(e);
    // Checked here because this number sits at the top level: ReadNumber puts a path and a dot
    // before the key, which would name the field ".consentLatency" with an empty path.
    if (const auto it = root.find("consentLatency"); it != root.end()) {
        if (!it->is_number()) return fail("consentLatency: must be a number");
        const double v = it->get<double>();
        if (!(v >= kLatency.min && v <= kLatency.max)) return fail("consentLatency: outside 0..60");
        result.config.consentLatency = v;
    }
    if (!(e = ReadCreatives(root, result.config.creatives)).empty()) return fail(e);
    return result;
}

AdsConfigLoad LoadAdsConfig(const std::filesystem::path& file) {
    std::string text;
    // The size limit is 1048576 bytes. A failed read takes the same form as a parse error, with
    // "(file)" in the place of the field.
    const RegularFileRead read = ReadRegularFile(file, kMaxFileBytes, text);
    if (!read.Ok()) {
        AdsConfigLoad result;
        result.config = AdsConfig::Defaults();
        result.error = ShownText(file.string()) + ": (file): " + read.error;
        return result;
    }
    return ParseAdsConfig(text, file.string());
}

}  // namespace pawpath
