// The services file on any bytes: refused as damaged with one line that names the file and
// shows no control character, or read into settings the game can use as they are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/cloud/ServicesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pawpath::ServicesCheck check = pawpath::ParseServicesFile(text, "/srv/pawpath/services.json");
    if (!check.Available()) {
        if (check.status != pawpath::ServicesCheck::kDamaged) std::abort();
        if (!check.error.starts_with("Services file /srv/pawpath/services.json: ")) std::abort();
        for (const char c : check.error)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
        return 0;
    }
    const pawpath::ServicesConfig& c = check.config;
    if (c.projectId.empty() || !pawpath::IsRemoteConfigUrl(c.remoteConfigUrl)) std::abort();
    // Never a path, never one of the files the game keeps beside it.
    const std::string& a = c.analyticsFile;
    if (!a.ends_with(".jsonl") || a == ".jsonl" || a.find_first_of("/\\") != std::string::npos) std::abort();
    if (!(c.connectTimeoutSeconds > 0 && c.connectTimeoutSeconds <= 120)) std::abort();
    if (!(c.totalTimeoutSeconds > 0 && c.totalTimeoutSeconds <= 120)) std::abort();
    if (c.analyticsMaxFileBytes < 4096) std::abort();
    return 0;
}
