#include "platform/sdl/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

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
      clips_(limits.clips),
      standIns_(limits.pictures) {}

Resources::Resources(Display* display, AudioDevice* audio, ResourceLimits limits)
    : Resources(ResourcesFolder(), display, audio, limits) {}

template <class T, class Load>
std::shared_ptr<const T> Resources::Get(Cache<T>& cache, std::string_view name, ResourceKind kind, Load load) {
    // A hit may hold null, from a load that failed before: the pointer tells whether the name is
    // known, the value whether it loaded.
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

// Does not go through Get, which would store the null before a replacement could be found.
FontPtr Resources::LoadFont(std::string_view name) {
    if (auto* hit = fonts_.Find(name)) return *hit;
    FontPtr font;
    if (auto file = ResolveResource(folder_, name, ResourceKind::Font)) font = Font::Open(*file);
    // Without its font every label would be blank: a font of the system stands in.
    if (!font) font = SystemFont(name);
    return fonts_.Insert(std::string(name), std::move(font));
}

FontPtr Resources::SystemFont(std::string_view missing) {
    // The flag, not the pointer, records the search, so a system with none of these fonts is
    // searched only once until Clear.
    if (!systemFontTried_) {
        systemFontTried_ = true;
        for (const char* file : kSystemFonts) {
            std::error_code error;
            if (std::filesystem::is_regular_file(file, error) && (systemFont_ = Font::Open(file))) break;
        }
    }
    if (systemFont_) {
        Log::Info("Font " + std::string(missing) + " stands in as " + systemFont_->File().string());
    } else {
        Log::Error("No system font to stand in for " + std::string(missing) + " either: texts stay blank");
    }
    return systemFont_;
}

AudioClipPtr Resources::LoadClip(std::string_view name) {
    return Get(clips_, name, ResourceKind::Sound, [&](const std::filesystem::path& file) -> AudioClipPtr {
        return audio_ ? audio_->LoadClip(file) : nullptr;
    });
}

TexturePtr Resources::StandInTexture(std::string_view name, int width, int height) {
    // The upper bound keeps the products below within int: x * height stays under 4096 * 4096,
    // about 16.8 million.
    if (!display_ || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
    const std::string key = std::string(name) + "@" + std::to_string(width) + "x" + std::to_string(height);
    if (auto* hit = standIns_.Find(key)) return *hit;
    // A pale face in a colour picked by the name, with a darker frame and a cross, so it reads
    // as a placeholder and two different ones can be told apart.
    std::uint32_t hash = 2166136261u;
    // FNV-1a, so a name gets the same colour on every run; the cast keeps bytes above 127 from
    // being sign-extended.
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // Six bits of the hash per channel give 150 to 213; the frame, at half of that, lies between
    // 75 and 106.
    const Rgba face{static_cast<std::uint8_t>(150 + (hash & 0x3F)), static_cast<std::uint8_t>(150 + ((hash >> 6) & 0x3F)),
                    static_cast<std::uint8_t>(150 + ((hash >> 12) & 0x3F)), 255};
    const Rgba frame{static_cast<std::uint8_t>(face.r / 2), static_cast<std::uint8_t>(face.g / 2),
                     static_cast<std::uint8_t>(face.b / 2), 255};
    const int border = std::max(1, std::min(width, height) / 16);
    std::vector<Rgba> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), face);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            // Multiplied out to stay in whole numbers. For 64 x 32, border is 2 and reach 64, so
            // |32x - 64y| < 64 keeps x within one pixel of 2y: a stroke three pixels wide.
            const int diagonal = x * height - y * width;  // on the diagonal when 0
            const int other = x * height - (height - 1 - y) * width;
            const int reach = border * std::max(width, height) / 2;
            const bool cross = std::abs(diagonal) < reach || std::abs(other) < reach;
            if (edge || cross) pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = frame;
        }
    }
    return standIns_.Insert(key, display_->CreateTexture(width, height, pixels));
}

void Resources::SetPictureScale(float scale) {
    // A NaN would pass through clamp and never equal the stored scale, emptying the cache on every
    // call, so it becomes 1.
    scale = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.01f, 1.0f);
    if (scale == pictureScale_) return;
    pictureScale_ = scale;
    pictures_.Clear();
}

void Resources::Clear() {
    pictures_.Clear();
    standIns_.Clear();
    fonts_.Clear();
    clips_.Clear();
    systemFont_.reset();
    // Lets the next missing font search the system again.
    systemFontTried_ = false;
}

}  // namespace pawpath::sdl
