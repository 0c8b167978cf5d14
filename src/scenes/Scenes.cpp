#include "scenes/Scenes.h"

#include <string>

#include "platform/engine/SceneManager.h"
#include "scenes/DemoScene.h"

namespace pawpath {

void RegisterScenes() { SceneManager::Register(std::string(kDemoScene), BuildDemoScene); }

}  // namespace pawpath
