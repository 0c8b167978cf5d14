#pragma once
// A one-line text input. A click on it gives it the keyboard focus (and turns on typing) and
// selects what is there, so typing replaces it; a press elsewhere takes the focus away. Typed text
// arrives through SDL's text events, editing keys move the caret or delete (Backspace, Delete,
// Left, Right, Home, End; Ctrl+A selects all), Enter submits and ends the focus. A blinking caret
// shows where typing goes, and with a limit a small count shows how many characters are used. A
// text longer than the field is drawn smaller, so it never runs past the field's end.
// Symbol codes are stripped from what is typed (StripSymbols) and typing stops at the limit. The
// change handler hears every change made by typing or editing; SetText does not call it. Without text, the placeholder shows in its own colour.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Sprite.h"
#include "platform/sdl/Input.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/UIDraw.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class InputField : public Widget {
public:
    static constexpr float kCaretBlinkSeconds = 0.5f;
    static constexpr float kPadding = 20;  // design pixels between the rectangle and the text: clear of a rim
    static constexpr float kCaretWidth = 3;

    InputField();

    std::string fontName{Label::kDefaultFont};
    TextLook look;
    std::string placeholder;
    Color placeholderColor{0.45f, 0.45f, 0.5f, 1};
    Color selectionColor{0.35f, 0.6f, 1.0f, 0.35f};
    Color fullColor{0.85f, 0.2f, 0.15f, 1};  // the count, once the limit is reached
    std::shared_ptr<const Sprite> background;  // optional
    UIBorder backgroundBorder;
    // Typed characters the field's font has no glyph for (an emoji, most scripts it was not made
    // for) are refused as they are typed, instead of showing as empty boxes.
    bool refuseUndrawable = true;
    Handler<const std::string&> onSubmit;
    Handler<const std::string&> onChange;

    const std::string& Text() const { return edit_.text; }
    bool HasSelection() const { return edit_.HasSelection(); }
    void SetText(std::string_view text);
    std::size_t Caret() const { return edit_.caret; }
    int CharacterLimit() const { return edit_.characterLimit; }
    // 0 removes the limit; a shorter limit cuts the text.
    void SetCharacterLimit(int characters);

    bool IsFocused() const { return focused_; }
    void Focus();
    void Blur();
    // What Enter does: the submit handler with the text, and the focus ends.
    void Submit();

    // Typing and editing keys, as the UI pass hands them to the focused field.
    void OnTextEvent(const sdl::InputEvent& event);

protected:
    friend class UISystem;
    bool CatchesPointer() const override { return true; }
    void OnRelease(Vec2 canvasPoint, bool inside) override;
    void OnDisable() override;
    void Draw(const UIDrawContext& context) const override;

private:
    // What of a typed text the field keeps: the characters its font draws (see refuseUndrawable).
    std::string Drawable(std::string_view typed) const;
    void DrawCount(const UIDrawContext& context, const sdl::Font& font, const UIFrame& frame, const UIRect& rect,
                   float alpha) const;

    TextEdit edit_;
    bool focused_ = false;
    mutable TextFit fit_;  // the text's size in the field, kept while the text stays the same
};

}  // namespace pawpath
