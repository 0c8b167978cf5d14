#include "scenes/GameOfflineScene.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "core/CommonDefine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "scenes/GameOfflineBoard.h"
#include "scenes/GameOfflineHud.h"
#include "scenes/GameOfflinePopups.h"
#include "scenes/SceneBackground.h"
#include "scenes/SettingSwitches.h"
#include "screens/CameraMultiResolutionSupport.h"
#include "screens/EndingOverlay.h"
#include "screens/PausePopup.h"
#include "screens/RatePrompt.h"
#include "screens/SceneName.h"

namespace pawpath {
namespace {

static_assert(GameManagerOffline::kBoardScene == SceneName::GAMESCENE_OFFLINE);

// The button at root / names... (each a child of the one before).
Button* FindButton(GameObject& root, std::initializer_list<std::string_view> names) {
    GameObject* at = &root;
    for (std::string_view name : names) at = at ? at->FindChild(name) : nullptr;
    return at ? at->GetComponent<Button>() : nullptr;
}

// The rate controls of the game-over content and the pause popup record the touch as their
// screens do, then offer the rate prompt while the player has not rated yet.
template <class Screen>
void OfferRatingFrom(Button* rate, Screen& screen, RateUsController& prompt) {
    if (!rate) return;
    // Owned by the screen: never called once it is gone.
    rate->onClick.Set(screen, [&screen, prompt = Ref<RateUsController>(&prompt)] {
        screen.RateTouched();
        if (prompt && CommonDefine::ShouldRecommendRate()) prompt->GetGameObject().SetActive(true);
    });
}

}  // namespace

GameManagerOffline& BuildGameOfflineScene(const GridData& levels, const SpriteSource& loadSprite) {
    GameManagerOffline& board = BuildGameOfflineBoard(levels, loadSprite);
    if (GameObject* eye = GameObject::Find("Main Camera")) eye->AddComponent<CameraMultiResolutionSupport>();
    BuildSceneBackground(loadSprite);

    GameObject& uiRoot = GameObject::Create("UI Root");
    uiRoot.AddComponent<Widget>().Stretch();
    BuildGameOfflineHud(uiRoot, board);
    board._tapToStart = &BuildTapToStart(uiRoot, board);
    board._continuePopup = &BuildContinuePopup(uiRoot, board);

    EndingManagerOffline& ending = BuildEndingOverlay(uiRoot);
    board._endingManager = &ending;
    PauseManager& pause = BuildPausePopup(uiRoot);
    board._pauseManager = &pause;
    AddSettingSwitches(pause);
    RateUsController& prompt = BuildRatePrompt(uiRoot);
    OfferRatingFrom(FindButton(ending.GetGameObject(), {"GameOverContent", "Panel", "Rate"}), ending, prompt);
    OfferRatingFrom(FindButton(pause.GetGameObject(), {"Panel", "Rate"}), pause, prompt);
    return board;
}

void RegisterGameOfflineScene(GridData levels, SpriteSource loadSprite) {
    SceneManager::Register(std::string(SceneName::GAMESCENE_OFFLINE),
                           [levels = std::move(levels), loadSprite = std::move(loadSprite)] {
                               BuildGameOfflineScene(levels, loadSprite);
                           });
}

}  // namespace pawpath
