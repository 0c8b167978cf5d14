#include "scenes/Scenes.h"

#include <string>

#include "platform/engine/SceneManager.h"
#include "scenes/DemoScene.h"
#include "scenes/TitleScene.h"
#include "screens/SceneName.h"

namespace pawpath {

void RegisterScenes() {
    SceneManager::Register(std::string(kDemoScene), BuildDemoScene);
    SceneManager::Register(std::string(SceneName::TITLE), [] { BuildTitleScene(); });
}

}  // namespace pawpath
