#pragma once
// Every scene the game can load, registered by name with the current engine before the first
// scene loads. Each scene's builder adds its registration here.
namespace pawpath {

void RegisterScenes();

}  // namespace pawpath
