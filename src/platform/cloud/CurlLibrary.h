#pragma once
// libcurl, loaded when the first http or https fetch of a run is made rather than when the game
// starts: it brings two dozen libraries of its own (TLS, Kerberos, LDAP, SSH...), whose loading
// and relocation cost the start tens of milliseconds, for settings that usually come from a file.
// The Debian package depends on libcurl4, which provides the library.
#include <curl/curl.h>

#include <optional>
#include <string>

namespace pawpath {

struct CurlLibrary {
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;

    // libcurl.so.4, loaded and started once per process (any thread may ask); null, with `error`
    // saying why, when it cannot be, which every later call says again.
    static const CurlLibrary* Get(std::string& error);
    // The library of that name, loaded (and kept loaded) and started; nothing, with `error`
    // naming what failed, when it cannot be.
    static std::optional<CurlLibrary> Open(const char* soname, std::string& error);
};

}  // namespace pawpath
