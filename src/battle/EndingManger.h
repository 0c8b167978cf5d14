#pragma once
// The battle's result screen: "You Win!" or "You Lose!", both total times and the player's
// record for today and for all time, which it also counts in the store; every twelfth battle it
// offers the rate prompt. Retry starts a new battle and Home goes back to the title, each after
// the mediator's interstitial.
#include <functional>
#include <string>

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

    // The screen as it is now, as a texture; set by the scene. Empty: no thumbnail.
    std::function<sdl::TexturePtr()> captureScreen;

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
};

}  // namespace pawpath
