#include "platform/audio/AudioBackend.h"

namespace pawpath {
namespace {

struct Installed {
    sdl::AudioDevice* device = nullptr;
    sdl::Resources* resources = nullptr;
};

Installed& State() {
    static Installed installed;
    return installed;
}

}  // namespace

void AudioBackend::Install(sdl::AudioDevice* device, sdl::Resources* resources) { State() = {device, resources}; }

sdl::AudioDevice* AudioBackend::Device() { return State().device; }

sdl::Resources* AudioBackend::Resources() { return State().resources; }

sdl::AudioClipPtr AudioBackend::LoadClip(std::string_view name) {
    sdl::Resources* resources = State().resources;
    return resources ? resources->LoadClip(name) : nullptr;
}

ScopedAudioBackend::ScopedAudioBackend(sdl::AudioDevice* device, sdl::Resources* resources)
    : previousDevice_(AudioBackend::Device()), previousResources_(AudioBackend::Resources()) {
    AudioBackend::Install(device, resources);
}

ScopedAudioBackend::~ScopedAudioBackend() { AudioBackend::Install(previousDevice_, previousResources_); }

}  // namespace pawpath
