/*
 * Puts the whole single-player screen together around the board controller. The board is built
 * first because the HUD, the overlays and the popups are wired to it; the camera and background
 * follow, then everything under one stretched UI root. The rate prompt is made after the ending
 * and pause screens, and their rate buttons are connected once all three exist. Registration
 * stores a callback that repeats this build from its own copy of the level table and loader.
 */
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

// The board controller has its own constant for this scene's name; the build stops if it differs
// from the name registered below.
static_assert(GameManagerOffline::kBoardScene == SceneName::GAMESCENE_OFFLINE);

// The rate controls of the game-over content and the pause popup record the touch as their
// screens do, then offer the rate prompt while the player has not rated yet.
template <class Screen>
void OfferRatingFrom(Button& rate, Screen& screen, RateUsController& prompt) {
    // Owned by the screen: never called once it is gone.
    rate.onClick.Set(screen, [&screen, prompt = Ref<RateUsController>(&prompt)] {
        screen.RateTouched();
        // The touch is recorded even when no prompt follows. The prompt is held by Ref and tested
        // first, as it may be gone before the screen that owns this handler.
        if (prompt && CommonDefine::ShouldRecommendRate()) prompt->GetGameObject().SetActive(true);
    });
}

}  // namespace

GameManagerOffline& BuildGameOfflineScene(const GridData& levels, const SpriteSource& loadSprite) {
    GameManagerOffline& board = BuildGameOfflineBoard(levels, loadSprite);
    // The camera is found by name, so this must follow the board builder that creates it.
    if (GameObject* eye = GameObject::Find("Main Camera")) eye->AddComponent<CameraMultiResolutionSupport>();
    BuildSceneBackground(loadSprite);

    GameObject& uiRoot = GameObject::Create("UI Root");
    uiRoot.AddComponent<Widget>().Stretch();
    // The HUD comes before the tap-to-start overlay, whose words need its bottom row to keep clear
    // of.
    const GameOfflineHud hud = BuildGameOfflineHud(uiRoot, board);
    BuildTapToStart(uiRoot, board, hud.bottomRow);
    BuildContinuePopup(uiRoot, board);

    const EndingOverlay ending = BuildEndingOverlay(uiRoot);
    board._endingManager = &ending.screen;
    const PausePopup pause = BuildPausePopup(uiRoot);
    board._pauseManager = &pause.screen;
    AddSettingSwitches(pause);
    RateUsController& prompt = BuildRatePrompt(uiRoot);
    OfferRatingFrom(ending.rate, ending.screen, prompt);
    OfferRatingFrom(pause.rate, pause.screen, prompt);
    return board;
}

void RegisterGameOfflineScene(GridData levels, SpriteSource loadSprite) {
    SceneManager::Register(std::string(SceneName::GAMESCENE_OFFLINE),
                           [levels = std::move(levels), loadSprite = std::move(loadSprite)] {
                               BuildGameOfflineScene(levels, loadSprite);
                           });
}

}  // namespace pawpath
