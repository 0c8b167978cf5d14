/*
 * Builds a message box out of a screen-wide root, a dimming cover and a panel that holds two
 * labels and a button. Show wires the button to Close, which marks the box as closing, asks for
 * its root to be destroyed and then tells onClosed. The closing mark also feeds OpenCount, from
 * which Show takes the depth of the next box.
 */
#include "platform/ui/MessageBox.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerBuild.h"

namespace pawpath {
namespace {

constexpr Vec2 kPanelSize{580, 420};
constexpr float kPanelBorder = 42;
constexpr float kTextWidth = 480;
constexpr Color kInk{0.33f, 0.2f, 0.08f, 1};

Label& AddLabel(GameObject& parent, const char* name, int depth, const std::string& text, int points, float y) {
    Label& label = AddWidget<Label>(parent, name, depth);
    label.SetText(text);
    label.look.points = points;
    label.look.color = kInk;
    label.look.wrapWidth = kTextWidth;
    label.offset = {0, y};
    return label;
}

}  // namespace

int MessageBox::OpenCount() {
    int open = 0;
    // A closing box can still be found until its object is gone, so it counts as 0 here.
    for (MessageBox* box : FindObjectsOfType<MessageBox>()) open += box->closing_ ? 0 : 1;
    return open;
}

MessageBox& MessageBox::Show(const std::string& title, const std::string& text) {
    // With one box open the next starts at 100010, above the first one's button at 100004.
    const int depth = kBaseDepth + 10 * OpenCount();
    Engine::Batch batch(Engine::Current());
    GameObject& root = ScreenLayer("MessageBox", depth);
    MessageBox& box = root.AddComponent<MessageBox>();
    AddCover(root, "Dim", kDimPicture, depth + 1);

    UISprite& panel = AddWidget<UISprite>(root, "Panel", depth + 2);
    panel.SetSprite(kPanelPicture, true);
    panel.size = kPanelSize;
    panel.border = {kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder};
    panel.blocksPointer = true;

    GameObject& panelObject = panel.GetGameObject();
    box.titleLabel = &AddLabel(panelObject, "Title", depth + 3, title, 40, 140);
    box.textLabel = &AddLabel(panelObject, "Text", depth + 3, text, 30, 20);
    Button& ok = AddWidget<Button>(panelObject, "OK", depth + 4);
    ok.SetSprite(kOkPicture);
    ok.SetAnchor(AnchorH::Center, AnchorV::Bottom, {0, 90});
    ok.onClick.Set(&box, &MessageBox::Close);
    box.okButton = &ok;
    return box;
}

void MessageBox::Close() {
    // A second call before the object goes ends here, so onClosed runs once per box.
    if (closing_) return;
    // Set before onClosed, so a handler that opens another box no longer counts this one.
    closing_ = true;
    GameObject::Destroy(&GetGameObject());
    onClosed();
}

void MessageBox::RemapRefs(const CloneMap& map) {
    map.Remap(titleLabel);
    map.Remap(textLabel);
    map.Remap(okButton);
}

}  // namespace pawpath
