#include "platform/adsdk/ConsentForm.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISprite.h"

namespace pawpath {
namespace {

constexpr Vec2 kPanelSize{640, 760};
constexpr float kPanelBorder = 42;
constexpr Vec2 kAnswerSize{250, 82};
constexpr Color kInk{0.33f, 0.2f, 0.08f, 1};

template <class W>
W& AddWidget(GameObject& parent, const char* name, int depth) {
    W& w = GameObject::Create(name, &parent).AddComponent<W>();
    w.depth = depth;
    return w;
}

Label& AddLabel(GameObject& parent, const char* name, int depth, const char* text, int points, float y, float wrap) {
    Label& label = AddWidget<Label>(parent, name, depth);
    label.SetText(text);
    label.look.points = points;
    label.look.color = kInk;
    label.look.wrapWidth = wrap;
    label.offset = {0, y};
    return label;
}

Button& AddAnswer(GameObject& parent, const char* name, int depth, const char* picture, const char* caption, float x) {
    Button& button = AddWidget<Button>(parent, name, depth);
    button.SetSprite(picture);
    button.size = kAnswerSize;
    button.SetAnchor(AnchorH::Center, AnchorV::Bottom, {x, 100});
    Label& text = AddWidget<Label>(button.GetGameObject(), "Caption", depth + 1);
    text.SetText(caption);
    text.look.points = 32;
    text.look.color = Color::White();
    text.look.outline = true;
    text.look.outlineColor = kInk;
    return button;
}

constexpr const char* kText =
    "We and our ad partners use data from this device, such as an advertising identifier, to show you "
    "ads and to measure them. The game stays free thanks to them.\n\n"
    "Agree: ads may use this data.\n"
    "Decline: we ask the ad networks for nothing and you play without ads.\n\n"
    "You are asked once; the answer is kept on this device.";

}  // namespace

ConsentForm* ConsentForm::Open() {
    for (ConsentForm* form : FindObjectsOfType<ConsentForm>())
        if (!form->done_) return form;
    return nullptr;
}

ConsentForm& ConsentForm::Show(std::function<void(bool)> answered) {
    Engine::Batch batch(Engine::Current());
    GameObject& root = GameObject::Create("ConsentForm");
    GameObject::DontDestroyOnLoad(root);
    Widget& frame = root.AddComponent<Widget>();
    frame.Stretch();
    frame.depth = kDepth;
    ConsentForm& form = root.AddComponent<ConsentForm>(std::move(answered));

    UISprite& dim = AddWidget<UISprite>(root, "Dim", kDepth + 1);
    dim.SetSprite("UI/Dim", true);
    dim.Stretch();
    dim.blocksPointer = true;

    UISprite& panel = AddWidget<UISprite>(root, "Panel", kDepth + 2);
    panel.SetSprite("UI/Popup_Panel_9", true);
    panel.size = kPanelSize;
    panel.border = {kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder};
    panel.blocksPointer = true;
    GameObject& panelObject = panel.GetGameObject();
    AddLabel(panelObject, "Title", kDepth + 3, "Your privacy", 44, 300, 0);
    AddLabel(panelObject, "Text", kDepth + 3, kText, 27, 40, 540);
    form.agreeButton = &AddAnswer(panelObject, "Agree", kDepth + 4, "Buttons/Btn_OK", "Agree", 140);
    form.agreeButton->onClick.Set(&form, &ConsentForm::Agree);
    form.declineButton = &AddAnswer(panelObject, "Decline", kDepth + 4, "Buttons/Btn_Cancel", "Decline", -140);
    form.declineButton->onClick.Set(&form, &ConsentForm::Decline);
    return form;
}

void ConsentForm::Answer(bool agreed) {
    if (done_) return;
    done_ = true;
    GameObject::Destroy(&GetGameObject());
    if (answered_) answered_(agreed);
}

}  // namespace pawpath
