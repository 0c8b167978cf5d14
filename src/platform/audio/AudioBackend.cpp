/*
 * Keeps the current audio device and resources in one shared slot that the accessors read afresh,
 * so a new installation is seen at the next call.
 */
#include "platform/audio/AudioBackend.h"

namespace pawpath {

// Replaces both pointers together; neither object is owned or freed here.
void AudioBackend::Install(sdl::AudioDevice* device, sdl::Resources* resources) {
    Installed<InstalledAudio>::Current() = {device, resources};
}

sdl::AudioDevice* AudioBackend::Device() { return Installed<InstalledAudio>::Current().device; }

sdl::Resources* AudioBackend::Resources() { return Installed<InstalledAudio>::Current().resources; }

sdl::AudioClipPtr AudioBackend::LoadClip(std::string_view name) {
    sdl::Resources* resources = Resources();
    return resources ? resources->LoadClip(name) : nullptr;
}

ScopedAudioBackend::ScopedAudioBackend(sdl::AudioDevice* device, sdl::Resources* resources)
    : install_({device, resources}) {}

}  // namespace pawpath
