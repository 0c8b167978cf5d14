/*
 * Creates the widgets of popups and overlays. Each block goes through Place, directly or by way of
 * Text, which makes the child object, centres its anchor and takes the next depth; the block then
 * sets its picture, size or words. One counter serves all calls on an instance, so the order of
 * calls is the drawing order.
 */
#include "screens/OverlayWidgets.h"

#include <utility>

namespace pawpath {

template <class W>
W& OverlayWidgets::Place(GameObject& parent, std::string name, Vec2 at) {
    W& widget = GameObject::Create(std::move(name), &parent).AddComponent<W>();
    widget.SetAnchor(AnchorH::Center, AnchorV::Center, at);
    // The first widget gets firstDepth itself: three blocks starting from 10 take 10, 11 and 12.
    widget.depth = next_++;
    return widget;
}

UISprite& OverlayWidgets::Screen(GameObject& parent, std::string name) {
    auto& dim = Place<UISprite>(parent, std::move(name), {});
    dim.SetSprite("UI/Dim", true);
    dim.Stretch();
    dim.blocksPointer = true;
    return dim;
}

UISprite& OverlayWidgets::Picture(GameObject& parent, std::string name, std::string_view picture, Vec2 size,
                                  Vec2 at) {
    auto& sprite = Place<UISprite>(parent, std::move(name), at);
    sprite.SetSprite(picture, true);
    sprite.size = size;
    return sprite;
}

Label& OverlayWidgets::Text(GameObject& parent, std::string name, std::string text, int points, Color color,
                            Vec2 at) {
    auto& label = Place<Label>(parent, std::move(name), at);
    label.SetText(std::move(text));
    label.SetFontSize(points);
    label.SetColor(color);
    return label;
}

Label& OverlayWidgets::Title(GameObject& parent, std::string name, std::string text, int points, Vec2 at) {
    Label& label = Text(parent, std::move(name), std::move(text), points, Color::White(), at);
    // Text has already taken the depth and set the colour; only the outline is added.
    label.look.outline = true;
    label.look.outlineColor = OverlayColor::Outline;
    label.look.effectDistance = 3;
    return label;
}

Button& OverlayWidgets::Press(GameObject& parent, std::string name, std::string_view picture, Vec2 size, Vec2 at) {
    auto& button = Place<Button>(parent, std::move(name), at);
    button.SetSprite(picture, true);
    button.size = size;
    return button;
}

Button& OverlayWidgets::Link(GameObject& parent, std::string name, std::string text, int points, Vec2 size, Vec2 at) {
    auto& button = Place<Button>(parent, std::move(name), at);
    button.size = size;
    // The words are a child placed at the button's centre and take a depth of their own, so a link
    // uses up two depths and its words draw over the button.
    Text(button.GetGameObject(), "Words", std::move(text), points, OverlayColor::Link, {});
    return button;
}

}  // namespace pawpath
