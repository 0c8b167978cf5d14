#include "scenes/GameScene.h"

#include <string>
#include <utility>

#include "board/AnimalTileOffline.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Graphics.h"
#include "platform/sdl/Display.h"
#include "platform/ui/Widget.h"
#include "scenes/GameOfflineBoard.h"
#include "scenes/GameSceneUi.h"
#include "scenes/SceneBackground.h"
#include "screens/CameraMultiResolutionSupport.h"
#include "screens/RatePrompt.h"
#include "screens/SceneName.h"

namespace pawpath {
namespace {

// Extends the shared tile object with an animal picture and its animation states. No sprite is set
// on the animal here; the view receives the renderer, so the picture can be chosen per tile.
AnimalTile& BuildBattleTileTemplate(GameObject& board, const SpriteSource& loadSprite) {
    Ref<GameObject> border;
    GameObject& tile = BuildTileObject(board, "AnimalTile", loadSprite, border);
    GameObject& animal = GameObject::Create("Animal", &tile);
    // The animal sits on the face's top surface and moves as on the single-player board.
    animal.GetTransform().SetLocalPosition(AnimalTileOffline::kAnimalOffset);
    auto& picture = animal.AddComponent<SpriteRenderer>();
    // The animal needs its own order to be drawn over the highlight border, which itself lies
    // above every face.
    picture.sortingOrder = kAnimalSortingOrder;
    AddAnimalStates(animal.AddComponent<Animator>());
    auto& view = tile.AddComponent<AnimalTile>();
    view._spriteBorder = border;
    view._displayAnimalSprite = &picture;
    return view;
}

}  // namespace

GameManager& BuildGameScene(const GridData& levels, const SpriteSource& loadSprite, const OpponentSource& opponent) {
    BuildBoardCamera();
    if (GameObject* eye = GameObject::Find("Main Camera")) eye->AddComponent<CameraMultiResolutionSupport>();
    BuildSceneBackground(loadSprite);

    GameObject& board = GameObject::Create("GameManager");
    auto& battle = board.AddComponent<GameManager>();
    battle.Dt = levels;
    battle._listTileSprite = LoadTileFaces(loadSprite);
    battle._loadSprite = loadSprite;
    battle._tilePrefab = &BuildBattleTileTemplate(board, loadSprite);
    battle._linePrefab = &BuildLineTemplate(board, loadSprite);
    if (opponent) battle.SetOpponent(opponent());

    GameObject& uiRoot = GameObject::Create("UI Root");
    uiRoot.AddComponent<Widget>().Stretch();
    GameObject& hudTopRow = BuildBattleHud(uiRoot, battle);
    BuildBattleChat(uiRoot, &battle, &hudTopRow);
    BuildBattleStart(uiRoot, battle);
    BuildBattleReplay(uiRoot, battle);
    BuildBattleWaiting(uiRoot, battle);
    EndingManger& ending = BuildBattleEnding(uiRoot);
    battle._endingManager = &ending;
    ending._rateUsController = &BuildRatePrompt(uiRoot).GetGameObject();
    ending.captureScreen = [] {
        sdl::Display* display = Graphics::Display();
        return display ? display->CaptureTexture() : nullptr;
    };
    return battle;
}

void RegisterGameScene(GridData levels, SpriteSource loadSprite, OpponentSource opponent) {
    SceneManager::Register(std::string(SceneName::GAMESCENE),
                           [levels = std::move(levels), loadSprite = std::move(loadSprite),
                            opponent = std::move(opponent)] { BuildGameScene(levels, loadSprite, opponent); });
}

}  // namespace pawpath
