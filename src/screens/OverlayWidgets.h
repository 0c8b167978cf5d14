#pragma once
// Building blocks of the popups and overlays on the design canvas (750 x 1334, y up, origin at the
// centre). Each block is a new child object carrying one widget, placed at `at` from the centre
// of its parent widget. Sizes are given, not taken from the picture, so a tree keeps its layout
// even where no picture loads (headless tests). Depths count up in the order of creation, so
// later blocks draw over earlier ones and the whole tree over whatever sits below `firstDepth`.
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISprite.h"

namespace pawpath {

// Design sizes of the pictures the overlays use (half their pixel sizes).
namespace OverlaySize {
inline constexpr Vec2 Panel{560, 600};       // UI/Popup_Panel, title band 75 px at the top
inline constexpr Vec2 SmallPanel{560, 380};  // UI/Popup_Panel_Small
inline constexpr Vec2 Ribbon{500, 110};
inline constexpr Vec2 WideButton{320, 104};
inline constexpr Vec2 RoundButton{120, 120};
}  // namespace OverlaySize

namespace OverlayColor {
inline constexpr Color Ink{0.42f, 0.25f, 0.12f};     // brown text on the cream panels
inline constexpr Color Accent{0.96f, 0.45f, 0.20f};  // orange figures
inline constexpr Color Link{0.15f, 0.4f, 0.8f};       // words that open something
inline constexpr Color Outline{0.45f, 0.20f, 0.08f};
}  // namespace OverlayColor

class OverlayWidgets {
public:
    explicit OverlayWidgets(int firstDepth) : next_(firstDepth) {}

    // A dimmed layer over the whole canvas that takes every press, so nothing under it reacts.
    UISprite& Screen(GameObject& parent, std::string name);
    UISprite& Picture(GameObject& parent, std::string name, std::string_view picture, Vec2 size, Vec2 at);
    Label& Text(GameObject& parent, std::string name, std::string text, int points, Color color, Vec2 at);
    // White text with a dark outline, for the coloured bands and ribbons.
    Label& Title(GameObject& parent, std::string name, std::string text, int points, Vec2 at);
    Button& Press(GameObject& parent, std::string name, std::string_view picture, Vec2 size, Vec2 at);
    // Words that act like a link: a button with no picture, its text in the link colour.
    Button& Link(GameObject& parent, std::string name, std::string text, int points, Vec2 size, Vec2 at);

private:
    template <class W>
    W& Place(GameObject& parent, std::string name, Vec2 at);

    int next_;
};

}  // namespace pawpath
