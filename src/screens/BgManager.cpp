#include "screens/BgManager.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath {

void BgManager::Start() {
    auto* renderer = GetGameObject().GetComponent<SpriteRenderer>();
    if (!renderer) {
        Log::Error("BgManager: no sprite renderer on '" + GetGameObject().Name() + "'");
        return;
    }
    if (_ListBg.empty()) {
        // Every level builds its background again: told once a run, the pictures' own lines say why.
        static bool told = false;
        if (!std::exchange(told, true)) {
            Log::Error("BgManager: no background picture in _ListBg on '" + GetGameObject().Name() + "'");
        }
        return;  // the background stays as authored
    }
    const auto& picked = _ListBg[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_ListBg.size())))];
    if (!picked) {
        Log::Error("BgManager: an empty entry in _ListBg on '" + GetGameObject().Name() + "'");
        return;
    }
    renderer->sprite = picked;
}

}  // namespace pawpath
