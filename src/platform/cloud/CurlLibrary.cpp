/*
 * Loads libcurl at run time and collects the functions the fetcher calls into a table of pointers.
 * Get does this once per process through Open and keeps either the table or the error text, so a
 * failed load is not tried again.
 */
#include "platform/cloud/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace pawpath {
namespace {

constexpr const char* kSoname = "libcurl.so.4";

template <class F>
bool Resolve(void* handle, const char* soname, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    // Only the first missing name is kept for the message.
    if (!out && missing.empty()) missing = std::string(soname) + " has no " + name;
    return out != nullptr;
}

}  // namespace

std::optional<CurlLibrary> CurlLibrary::Open(const char* soname, std::string& error) {
    // Kept loaded for the rest of the run: transfers may start at any time.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "libcurl could not be loaded: " + std::string(why ? why : soname);
        return std::nullopt;
    }
    CurlLibrary c;
    // Needed only during the load, so it is not part of the table.
    decltype(&curl_global_init) global_init = nullptr;
    std::string missing;
    bool all = Resolve(handle, soname, "curl_global_init", global_init, missing);
    // Resolve stands to the left of && so that it runs even after an earlier lookup failed.
    all = Resolve(handle, soname, "curl_easy_init", c.easy_init, missing) && all;
    all = Resolve(handle, soname, "curl_easy_setopt", c.easy_setopt, missing) && all;
    all = Resolve(handle, soname, "curl_easy_perform", c.easy_perform, missing) && all;
    all = Resolve(handle, soname, "curl_easy_getinfo", c.easy_getinfo, missing) && all;
    all = Resolve(handle, soname, "curl_easy_cleanup", c.easy_cleanup, missing) && all;
    all = Resolve(handle, soname, "curl_easy_strerror", c.easy_strerror, missing) && all;
    if (!all) {
        // Nothing of the library has run yet and the table is thrown away, so it can be unloaded.
        dlclose(handle);
        error = "libcurl could not be loaded: " + missing;
        return std::nullopt;
    }
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = std::string("libcurl could not start (") + soname + ")";
        return std::nullopt;
    }
    return c;
}

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static std::once_flag once;
    static std::optional<CurlLibrary> library;
    static std::string failure;
    // Threads that arrive during the first load wait here until it is done. After that the statics
    // are only read, so they need no lock, and the pointer returned stays valid from call to call.
    std::call_once(once, [] { library = Open(kSoname, failure); });
    if (!library) {
        error = failure;
        return nullptr;
    }
    return &*library;
}

}  // namespace pawpath
