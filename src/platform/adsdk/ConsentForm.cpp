/*
 * Builds a consent dialog and delivers its answer once. Show lays out the panel, fits it to
 * whether an earlier answer and a policy opener were supplied, and binds the buttons to the form's
 * handlers. Answer closes the form and passes the choice to the callback given to Show, while Open
 * finds a form still waiting. The done_ flag ties them together: once it is set, the form takes no
 * further answer and Open passes over it.
 */
#include "platform/adsdk/ConsentForm.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerBuild.h"
#include "platform/ui/UISprite.h"

namespace pawpath {
namespace {

constexpr Vec2 kPanelSize{560, 600};  // UI/Popup_Panel at its own size: a header band over a card
constexpr Vec2 kAnswerSize{240, 78};
constexpr Color kInk{0.33f, 0.2f, 0.08f, 1};
constexpr Color kAnswerInk{0.16f, 0.45f, 0.2f, 1};
constexpr Color kLinkInk{0.15f, 0.4f, 0.8f, 1};

Label& AddLabel(GameObject& parent, const char* name, int depth, const char* text, int points, float y, float wrap) {
    Label& label = AddWidget<Label>(parent, name, depth);
    label.SetText(text);
    label.look.points = points;
    label.look.color = kInk;
    label.look.wrapWidth = wrap;
    label.offset = {0, y};
    return label;
}

// The two answers sit at x = 130 and -130. At 240 wide each spans 10 to 250 from the middle,
// leaving 20 between them and 30 to the panel's edge.
Button& AddAnswer(GameObject& parent, const char* name, int depth, const char* picture, float x) {
    Button& button = AddWidget<Button>(parent, name, depth);
    button.SetSprite(picture);
    button.size = kAnswerSize;
    button.SetAnchor(AnchorH::Center, AnchorV::Bottom, {x, 70});
    return button;
}

constexpr const char* kText =
    "Pawpath is free thanks to ads. With your agreement, our ad partners may use data from this "
    "device, such as an advertising identifier, to show ads and measure them.\n\n"
    "Decline, and we ask them for no ads at all.\n\n"
    "We keep your answer on this device. Privacy, on the title and the pause screen, shows it again.";
// The same form opened again from the game.
constexpr const char* kTextAgain =
    "Pawpath is free thanks to ads. With your agreement, our ad partners may use data from this "
    "device to show ads and measure them. Decline, and we ask them for no ads at all.\n\n"
    "A new answer applies from the next start.";

}  // namespace

// An answered form may still be found among the objects, so done_ decides, not mere presence.
ConsentForm* ConsentForm::Open() {
    for (ConsentForm* form : FindObjectsOfType<ConsentForm>())
        if (!form->done_) return form;
    return nullptr;
}

ConsentForm& ConsentForm::Show(std::function<void(bool)> answered, Extras extras) {
    Engine::Batch batch(Engine::Current());
    GameObject& root = ScreenLayer("ConsentForm", kDepth);
    ConsentForm& form = root.AddComponent<ConsentForm>(std::move(answered));
    AddCover(root, "Dim", "UI/Dim", kDepth + 1);

    UISprite& panel = AddWidget<UISprite>(root, "Panel", kDepth + 2);
    panel.SetSprite("UI/Popup_Panel", true);
    panel.size = kPanelSize;
    panel.blocksPointer = true;
    GameObject& panelObject = panel.GetGameObject();
    Label& title = AddLabel(panelObject, "Title", kDepth + 3, "Your privacy", 42, 248, 0);
    title.look.color = Color::White();
    title.look.shadow = true;
    // The test is whether an earlier answer is present, not what it was: a stored "declined" also
    // selects the second text. That text sits higher, at 70 instead of 36, above the answer line
    // at -96.
    AddLabel(panelObject, "Text", kDepth + 3, extras.given ? kTextAgain : kText, 25, extras.given ? 70 : 36, 470);
    if (extras.given) {
        Label& answer = AddLabel(panelObject, "Answer", kDepth + 3,
                                 *extras.given ? "Your answer now: agreed" : "Your answer now: declined", 25, -96, 470);
        answer.look.color = kAnswerInk;
    }
    // Without an opener there is no link, and policyButton stays unset.
    if (extras.openPolicy) {
        form.openPolicy_ = std::move(extras.openPolicy);
        Button& link = AddWidget<Button>(panelObject, "PrivacyPolicy", kDepth + 4);
        // The link has no picture; this size is its area. Centred 138 above the panel's bottom it
        // spans 118 to 158, clear of the answers, which end at 70 + 39 = 109.
        link.size = {300, 40};
        link.SetAnchor(AnchorH::Center, AnchorV::Bottom, {0, 138});
        link.onClick.Set(&form, &ConsentForm::OpenPolicy);
        Label& words = AddLabel(link.GetGameObject(), "Words", kDepth + 5, "Read our privacy policy", 24, 0, 0);
        words.look.color = kLinkInk;
        form.policyButton = &link;
    }
    form.agreeButton = &AddAnswer(panelObject, "Agree", kDepth + 4, "Buttons/Btn_Agree", 130);
    form.agreeButton->onClick.Set(&form, &ConsentForm::Agree);
    form.declineButton = &AddAnswer(panelObject, "Decline", kDepth + 4, "Buttons/Btn_Decline", -130);
    form.declineButton->onClick.Set(&form, &ConsentForm::Decline);
    return form;
}

void ConsentForm::Answer(bool agreed) {
    if (done_) return;
    // Set before anything else, so a second tap, or a call made from the callback, cannot answer
    // again.
    done_ = true;
    GameObject::Destroy(&GetGameObject());
    // Called last, so the callback can open something new with this form already out of Open().
    // answered_ is read after Destroy, so the form must outlive this call.
    if (answered_) answered_(agreed);
}

}  // namespace pawpath
