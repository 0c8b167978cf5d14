#pragma once
// The ending overlay of the single-player board: the clear content (the level just cleared, next
// level with one bonus hint after an interstitial or three after a rewarded video) and the
// game-over content (score and level, retry or back to the title, each after an interstitial).
// Every way out loads a scene directly.
//
// The widgets are set by the scene (BuildEndingOverlay); the controls call the public handlers.
#include <memory>

#include "board/EndingScreen.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"

namespace pawpath {

class EndingManagerOffline : public Component, public IEndingScreen {
public:
    static constexpr float kContinueDelay = 2.5f;  // seconds before the plain continue shows

    Ref<GameObject> _clearContent;
    Ref<GameObject> _gameOverContent;
    Ref<Label> _gameOverLabel;      // "Score: {0}\nLevel:{1}"
    Ref<Label> _LabelCurrentLevel;  // the level just cleared
    Ref<GameObject> _Btnx1;         // continue: next level, one bonus hint
    Ref<GameObject> _Btnx3;         // continue x3: next level, three bonus hints for a video

    // The level just cleared read from the saved one, which the board has already moved on.
    void ShowClearContent();
    void ShowClearContent(int clearedLevel) override;
    void ShowGameOverContent(int score, int level) override;

    void Continue();
    void Continuex3();
    void RetryTouched();
    void BackToTitleTouched();
    void RateTouched();

    std::weak_ptr<const bool> LifeToken() const override { return Object::LifeToken(); }
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    Routine GameClear();
    void LeaveAfterInterstitial(const char* event, void (EndingManagerOffline::*leave)());
    // Continuations of the ad requests; each removes its own subscription first.
    void LoadGameScene(bool isReward);
    void LoadGameScene();
    void BackTitle();
};

}  // namespace pawpath
