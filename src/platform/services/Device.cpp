/*
 * Keeps the device's values in one static DeviceState, made with the defaults on first use and
 * shared by the getters and setters. OperatingSystem() builds its text from the platform name and
 * API level at each call, unless osText holds one. A new platform name therefore shows there only
 * while no text is set.
 */
#include "platform/services/Device.h"

#include <optional>
#include <utility>

#include "platform/services/Log.h"

namespace pawpath {
namespace {

std::string BuildPlatformName() {
#if defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__linux__)
    return "Linux";
#else
    return "Desktop";
#endif
}

struct DeviceState {
    std::string platform = BuildPlatformName();
    int width = Device::kDefaultScreenWidth;
    int height = Device::kDefaultScreenHeight;
    int apiLevel = Device::kDefaultApiLevel;
    std::optional<std::string> osText;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

int Device::ScreenWidth() { return State().width; }
int Device::ScreenHeight() { return State().height; }

bool Device::SetScreenSize(int width, int height) {
    // Checked before either side is stored, so a refused 0 x 1334 leaves both old values in place.
    if (width <= 0 || height <= 0) {
        Log::Error("Screen size must be positive, got " + std::to_string(width) + " x " +
                   std::to_string(height) + "; keeping " + std::to_string(State().width) + " x " +
                   std::to_string(State().height));
        return false;
    }
    State().width = width;
    State().height = height;
    return true;
}

std::string Device::PlatformName() { return State().platform; }
void Device::SetPlatformName(std::string name) { State().platform = std::move(name); }

std::string Device::OperatingSystem() {
    if (State().osText) return *State().osText;
    return PlatformName() + " / API-" + std::to_string(State().apiLevel);
}

// An empty text still counts as set, and OperatingSystem() then returns it as it is.
void Device::SetOperatingSystem(std::string text) { State().osText = std::move(text); }

int Device::ApiLevel() { return State().apiLevel; }

void Device::SetApiLevel(int level) {
    State().apiLevel = level;
    State().osText.reset();
}

// The defaults come from DeviceState's own initialisers, so a field added there is reset too.
void Device::Reset() { State() = DeviceState{}; }

}  // namespace pawpath
