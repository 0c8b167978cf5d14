#include "platform/sdl/Resources.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/Audio.h"
#include "platform/sdl/Display.h"
#include "platform/services/Log.h"

namespace pawpath::sdl {

Resources::Resources(std::filesystem::path folder, Display* display, AudioDevice* audio, ResourceLimits limits)
    : folder_(std::move(folder)),
      display_(display),
      audio_(audio),
      pictures_(limits.pictures),
      fonts_(limits.fonts),
      clips_(limits.clips) {}

Resources::Resources(Display* display, AudioDevice* audio, ResourceLimits limits)
    : Resources(ResourcesFolder(), display, audio, limits) {}

template <class T, class Load>
std::shared_ptr<const T> Resources::Get(Cache<T>& cache, std::string_view name, ResourceKind kind, Load load) {
    if (auto* hit = cache.Find(name)) return *hit;
    std::shared_ptr<const T> value;
    if (auto file = ResolveResource(folder_, name, kind)) value = load(*file);
    return cache.Insert(std::string(name), std::move(value));
}

TexturePtr Resources::LoadTexture(std::string_view name) {
    return Get(pictures_, name, ResourceKind::Picture, [&](const std::filesystem::path& file) -> TexturePtr {
        if (!display_) {
            Log::Error("No display to load the picture " + std::string(name));
            return nullptr;
        }
        return display_->LoadTexture(file, pictureScale_);
    });
}

FontPtr Resources::LoadFont(std::string_view name) {
    return Get(fonts_, name, ResourceKind::Font, [](const std::filesystem::path& file) { return Font::Open(file); });
}

AudioClipPtr Resources::LoadClip(std::string_view name) {
    return Get(clips_, name, ResourceKind::Sound, [&](const std::filesystem::path& file) -> AudioClipPtr {
        return audio_ ? audio_->LoadClip(file) : nullptr;
    });
}

void Resources::SetPictureScale(float scale) {
    scale = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.01f, 1.0f);
    if (scale == pictureScale_) return;
    pictureScale_ = scale;
    pictures_.Clear();
}

void Resources::Clear() {
    pictures_.Clear();
    fonts_.Clear();
    clips_.Clear();
}

}  // namespace pawpath::sdl
