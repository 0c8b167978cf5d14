/*
 * Creates the background object, with a renderer behind the scene and a list of candidate pictures
 * for BgManager to pick from.
 */
#include "scenes/SceneBackground.h"

#include "platform/engine/SpriteRenderer.h"
#include "screens/BgManager.h"
#include "screens/RaiseUpYForiPhoneX.h"

namespace pawpath {

GameObject& BuildSceneBackground(const SpriteSource& loadSprite) {
    GameObject& background = GameObject::Create("Background");
    auto& renderer = background.AddComponent<SpriteRenderer>();
    renderer.sortingOrder = kBackgroundSortingOrder;
    auto& pictures = background.AddComponent<BgManager>();
    // A picture that fails to load is left out, so the list may be shorter than three or empty.
    // When it is empty, the renderer is given no sprite.
    for (const char* name : {"Backgrounds/BG_01", "Backgrounds/BG_02", "Backgrounds/BG_03"})
        if (auto sprite = loadSprite(name)) pictures._ListBg.push_back(std::move(sprite));
    // Shown as it is until the pick at start.
    if (!pictures._ListBg.empty()) renderer.sprite = pictures._ListBg.front();
    background.AddComponent<RaiseUpYForiPhoneX>()._supportType = SupportType::ScaleDependingOnDevice;
    return background;
}

}  // namespace pawpath
