#include "scenes/Scenes.h"

#include <string>

#include "platform/engine/SceneManager.h"
#include "platform/render/SpriteLoading.h"
#include "scenes/GameOfflineScene.h"
#include "scenes/GameScene.h"
#include "scenes/TitleScene.h"
#include "screens/SceneName.h"

namespace pawpath {

void RegisterScenes(const GridData& levels) {
    SceneManager::Register(std::string(SceneName::TITLE), [] { BuildTitleScene(); });
    RegisterGameOfflineScene(levels, LoadSprite);
    RegisterGameScene(levels, LoadSprite);
}

}  // namespace pawpath
