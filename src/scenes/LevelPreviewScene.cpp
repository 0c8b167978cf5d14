/*
 * Shows the board of one level without letting it be played. The builder creates the offline
 * board, switches its controller off and adds a component that asks that controller for the layout
 * when it starts.
 */
#include "scenes/LevelPreviewScene.h"

#include <string>
#include <utility>

#include "board/GameManagerOffline.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GameOfflineBoard.h"

namespace pawpath {

void LevelPreview::Start() {
    GameManagerOffline* board = GameManagerOffline::Instance();
    if (!board) return;
    // TestLevel takes no argument, so the level has to be in the field before the call.
    board->_TestLevel = level;
    board->TestLevel();
}

void BuildLevelPreviewScene(const GridData& levels, const SpriteSource& loadSprite, int level) {
    GameManagerOffline& board = BuildGameOfflineBoard(levels, loadSprite);
    // The controller only lends its layout: no level start, no touches.
    board.SetEnabled(false);
    GameObject::Create("LevelPreview").AddComponent<LevelPreview>().level = level;
}

void RegisterLevelPreviewScene(GridData levels, SpriteSource loadSprite, int level) {
    // The callback owns the table and the loader, so it can build the scene long after this call
    // has returned.
    SceneManager::Register(std::string(kLevelPreviewScene),
                           [levels = std::move(levels), loadSprite = std::move(loadSprite), level] {
                               BuildLevelPreviewScene(levels, loadSprite, level);
                           });
}

}  // namespace pawpath
