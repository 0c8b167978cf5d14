/*
 * Ties the scene names to their builders and decides who the opponent of a battle is.
 */
#include "scenes/Scenes.h"

#include <string>

#include "battle/FriendOpponent.h"
#include "core/CommonDefine.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/SpriteLoading.h"
#include "scenes/GameOfflineScene.h"
#include "scenes/GameScene.h"
#include "scenes/TitleScene.h"
#include "screens/SceneName.h"

namespace pawpath {

void RegisterScenes(const GridData& levels, const std::string& friendRelay) {
    SceneManager::Register(std::string(SceneName::TITLE), [] { BuildTitleScene(); });
    RegisterGameOfflineScene(levels, LoadSprite);
    // The room name is read each time an opponent is requested, not at registration, so a newly
    // saved name counts. The captures are copies because the callback outlives this function's
    // arguments.
    RegisterGameScene(levels, LoadSprite, [levels, friendRelay]() -> std::unique_ptr<BattleOpponent> {
        const std::string room = CommonDefine::GetFriendRoomName();
        if (room.empty()) return nullptr;  // the practice bot
        return std::make_unique<FriendOpponent>(room, friendRelay, levels);
    });
}

}  // namespace pawpath
