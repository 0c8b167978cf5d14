#pragma once
// The sound device and the resource folder the app opened, reachable from game code. The app
// installs them after opening them and removes them before closing them; until then (and in
// tests that install nothing) sources play silence and clips load as nothing.
#include <string_view>

#include "platform/sdl/Audio.h"
#include "platform/sdl/Resources.h"
#include "platform/services/Installed.h"

namespace pawpath {

struct InstalledAudio {
    sdl::AudioDevice* device = nullptr;
    sdl::Resources* resources = nullptr;
};

class AudioBackend {
public:
    AudioBackend() = delete;

    // Either may be null. Both must outlive their installation. Main thread only.
    static void Install(sdl::AudioDevice* device, sdl::Resources* resources);
    static void Uninstall() { Install(nullptr, nullptr); }

    static sdl::AudioDevice* Device();
    static sdl::Resources* Resources();

    // The clip under that resource name; null (silence) when nothing is installed or it is missing.
    static sdl::AudioClipPtr LoadClip(std::string_view name);
};

// Installs a device and resources while alive, then puts the previous ones back (tests, the app).
class ScopedAudioBackend {
public:
    ScopedAudioBackend(sdl::AudioDevice* device, sdl::Resources* resources);

private:
    ScopedInstall<InstalledAudio> install_;
};

}  // namespace pawpath
