#pragma once
// The battle's result screen: "You Win!" or "You Lose!", both total times and the player's
// record for today and for all time, which it also counts in the store; every twelfth battle it
// offers the rate prompt. Retry starts a new battle and Home goes back to the title, each after
// the mediator's interstitial.
#include <functional>
#include <optional>
#include <string>

#include "battle/rules/BattleOutcome.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/sdl/Texture.h"
#include "platform/ui/Label.h"
#include "platform/ui/UITexture.h"

namespace pawpath {

class EndingManger : public Component {
public:
    static constexpr int kRateEvery = 12;  // battles between two rate prompts

    Ref<GameObject> _content;
    Ref<Label> _lblTitle;
    Ref<Label> _lblContent;
    Ref<UITexture> _texttureThumnail;
    Ref<GameObject> _btnVideoRecord;
    Ref<GameObject> _particleClear;
    Ref<GameObject> _particleLose;
    Ref<GameObject> _sunburnEffect;
    Ref<GameObject> _endingPanel;
    Ref<GameObject> _rateUsController;  // the rate prompt's object
    bool _ShouldTakeThumnail = true;
    // The result as the player reads it; the full text stays in _lblContent.
    Ref<Label> _lblYourTime;
    Ref<Label> _lblOpponentTime;
    Ref<Label> _lblMargin;
    Ref<Label> _lblRecords;
    Ref<Label> _lblNote;  // what a button did ("Copied to the clipboard")

    static constexpr float kNoteSeconds = 3.0f;

    // The screen as it is now, as a texture; set by the scene. Empty: no thumbnail.
    std::function<sdl::TexturePtr()> captureScreen;
    // The last recording's action: the battle plays it back. Empty: the button only logs.
    std::function<void()> onPlayLastRecording;

    // How the battle was won or lost, given before UpdateResult: the margin line and share.
    void SetOutcome(const BattleOutcome& outcome) { outcome_ = outcome; }
    void UpdateResult(bool isWin, float timePlay, float opponentTimes);
    void ShowContent(bool value);

    void RetryTouched();
    void HomeTouched();
    void RateTouched();
    void ShareGameTouched();
    void ShareTouched();
    void TakeThumnail();
    void RecordVideo() {}
    void StopRecordVideo() {}

    // The result text for the given times and records.
    static std::string ResultText(float timePlay, float opponentTimes, int winToday, int loseToday, int winTotal,
                                  int loseTotal);

    // The continuations of the ad requests; each removes its own subscription first.
    void Retry();
    void BackToTitle();

protected:
    void Start() override;
    void RemapRefs(const CloneMap& map) override;

private:
    bool Leaving() const;
    void ShowNote(const std::string& text);

    std::optional<BattleOutcome> outcome_;
};

}  // namespace pawpath
