#include "screens/HintButton.h"

#include "platform/engine/Engine.h"
#include "screens/OverlayWidgets.h"

namespace pawpath {
namespace {

constexpr Vec2 kCorner{40, 40};  // the badge's centre from the button's centre

}  // namespace

HintButtonParts BuildHintButton(GameObject& parent, int firstDepth) {
    Engine::Batch wholeTree(Engine::Current());  // the counter reads its references when shown
    OverlayWidgets ui(firstDepth);
    Button& button = ui.Press(parent, "ButtonHint", "Buttons/Btn_Hint", OverlaySize::RoundButton, {});
    GameObject& object = button.GetGameObject();

    // The number's object carries the badge, so hiding the number hides its disc too.
    UISprite& badge = ui.Picture(object, "HintNumber", "UI/Hint_Badge", {36, 36}, kCorner);
    Label& number = badge.GetGameObject().AddComponent<Label>();
    number.SetAnchor(AnchorH::Center, AnchorV::Center, kCorner);  // placed in the button, as the badge
    number.size = badge.size;
    number.SetFontSize(22);
    number.SetColor(Color::White());
    number.fitWidth = badge.size.x - 6;  // a stock of 100 and more still sits on the disc
    number.depth = badge.depth;  // drawn after the badge: same depth, created later
    UISprite& video = ui.Picture(object, "VideoIcon", "UI/Icon_Video", {44, 44}, kCorner);

    auto& counter = object.AddComponent<ButtonHint>();
    counter._lblHintNumber = &number;
    counter._videoIcon = &video.GetGameObject();
    return {button, counter};
}

}  // namespace pawpath
