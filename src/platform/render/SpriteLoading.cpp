/*
 * Turns resource names into sprites and registers prefabs that show them. LoadSprite and
 * StandInSprite each get a texture from the installed resources and hand it to MakeSprite, which
 * passes a null texture on as a null sprite. Both multiply the pixels per unit by the picture
 * scale, so a picture loaded smaller keeps its size in the world. A prefab stores only the
 * picture's name and loads it when built, so graphics must be installed by then, not at
 * registration.
 */
#include "platform/render/SpriteLoading.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefabs.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/services/Log.h"

namespace pawpath {

// The result is a view into the same characters as `name`, so it must not outlive them; a name
// without a slash comes back whole.
std::string_view ResourceFileName(std::string_view name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::shared_ptr<const Sprite> MakeSprite(sdl::TexturePtr texture, std::string name, float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = texture->Width();
    sprite->height = texture->Height();
    sprite->pixelsPerUnit = pixelsPerUnit;
    // Moved last, since the size above is read through `texture`, which is null after the move.
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<const Sprite> LoadSprite(std::string_view name) {
    sdl::Resources* resources = Graphics::Resources();
    if (!resources) {
        Log::Error("No graphics to load the picture " + std::string(name));
        return nullptr;
    }
    return MakeSprite(resources->LoadTexture(name), std::string(ResourceFileName(name)),
                      kPicturePixelsPerUnit * resources->PictureScale());
}

std::shared_ptr<const Sprite> StandInSprite(std::string_view name, Vec2 designSize) {
    sdl::Resources* resources = Graphics::Resources();
    if (!resources) return nullptr;
    // Pixels as a real picture of that size would have: twice the design size, at the picture scale.
    const float pixelsPerUnit = kPicturePixelsPerUnit * resources->PictureScale();
    // A design width of 100 is 1 unit: 200 pixels at picture scale 1, 100 at scale 0.5. The floor
    // of 1 keeps a tiny size from rounding to an empty texture.
    const int width = std::max(1, static_cast<int>(std::lround(designSize.x / kDesignPixelsPerUnit * pixelsPerUnit)));
    const int height = std::max(1, static_cast<int>(std::lround(designSize.y / kDesignPixelsPerUnit * pixelsPerUnit)));
    return MakeSprite(resources->StandInTexture(name, width, height), std::string(ResourceFileName(name)), pixelsPerUnit);
}

float PictureScaleForScreen(int width, int height) {
    constexpr float kDesignWidth = 750, kDesignHeight = 1334;
    // The smaller ratio is the one at which the whole design canvas fits. A 1125 x 2436 screen
    // gives min(1.5, 1.83) = 1.5, then 1.5 * 100 / 200 = 0.75; the cap of 1 keeps pictures from
    // being loaded larger than their files.
    const float screenScale = std::min(float(width) / kDesignWidth, float(height) / kDesignHeight);
    return std::clamp(screenScale * kDesignPixelsPerUnit / kPicturePixelsPerUnit, 0.01f, 1.0f);
}

Vec2 DesignSize(const Sprite& sprite) { return sprite.SizeInUnits() * kDesignPixelsPerUnit; }

void RegisterSpritePrefab(std::string path, SpritePrefabBuilder extra) {
    // The builder needs its own copy, because `path` is moved into Register.
    std::string picture = path;
    Engine::Current().Prefabs().Register(
        std::move(path), [picture = std::move(picture), extra = std::move(extra)](GameObject& root) {
            auto& renderer = root.AddComponent<SpriteRenderer>();
            renderer.sprite = LoadSprite(picture);
            // Runs even when the picture did not load, so `extra` must expect a null
            // renderer.sprite.
            if (extra) extra(root, renderer);
        });
}

void RegisterSpritePrefabs(std::string_view folder, std::span<const std::string_view> names,
                           const SpritePrefabBuilder& extra) {
    for (std::string_view name : names) {
        RegisterSpritePrefab(std::string(folder) + "/" + std::string(name), extra);
    }
}

}  // namespace pawpath
