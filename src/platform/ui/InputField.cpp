/*
 * Feeds keyboard events and presses into the edit state of a one-line field and draws that state.
 * A release inside focuses the field and selects its text; events then go to the TextEdit
 * functions, and onChange follows only when they report a changed text. Focus is taken and given
 * up through the current UISystem, or by the field's own flag when there is none. The size the
 * text is shrunk to also decides the caret's place and height.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Time.h"
#include "platform/render/DrawColor.h"
#include "platform/render/Graphics.h"
#include "platform/text/SymbolCodes.h"
#include "platform/ui/UISystem.h"

namespace pawpath {

InputField::InputField() {
    size = {400, 80};
    look.align = sdl::TextAlign::Left;
}

void InputField::SetText(std::string_view text) { SetEditText(edit_, text); }

void InputField::SetCharacterLimit(int characters) {
    edit_.characterLimit = characters > 0 ? characters : 0;
    // Setting the same text again applies the new limit: "hello" with a limit of 3 becomes "hel",
    // the caret at its end. onChange is not called.
    SetEditText(edit_, edit_.text);
}

void InputField::Focus() {
    // A click on a field that already has the focus keeps its caret and selection.
    if (focused_) return;
    if (UISystem* ui = UISystem::Current()) {
        ui->SetFocus(this);
    } else {
        focused_ = true;
    }
    // What is there is selected, so the first key typed replaces it instead of adding to it.
    SelectAll(edit_);
}

void InputField::Blur() {
    if (!focused_) return;
    edit_.selectFrom = edit_.selectTo = 0;
    // The system's focus is cleared only if this field holds it, or another widget would lose its
    // focus.
    if (UISystem* ui = UISystem::Current(); ui && ui->Focused() == this) {
        ui->SetFocus(nullptr);
    } else {
        focused_ = false;
    }
}

void InputField::Submit() {
    const std::string text = edit_.text;
    // The focus ends first, so a handler that focuses a field, even this one, is not undone by
    // Blur.
    Blur();
    onSubmit(text);
}

std::string InputField::Drawable(std::string_view typed) const {
    sdl::Resources* resources = Graphics::Resources();
    // With refuseUndrawable off, no resources or no font loaded, the typed text passes whole.
    const sdl::FontPtr font = refuseUndrawable && resources ? resources->LoadFont(fontName) : nullptr;
    if (!font) return std::string(typed);
    return KeepCharacters(
        typed, [](char32_t c, const void* f) { return static_cast<const sdl::Font*>(f)->Draws(c); }, font.get());
}

void InputField::OnTextEvent(const sdl::InputEvent& event) {
    if (!focused_) return;
    bool changed = false;
    if (event.type == sdl::InputType::Text) {
        // Filtering comes first, so refused characters use up none of the limit.
        changed = TypeText(edit_, Drawable(event.text));
    } else if (event.type == sdl::InputType::Key) {
        if (event.key == sdl::EditKey::Enter) return Submit();
        changed = ApplyEditKey(edit_, event.key);
    }
    if (changed) onChange(edit_.text);
}

void InputField::OnRelease(Vec2, bool inside) {
    if (inside) Focus();
}

void InputField::OnDisable() { Blur(); }

void InputField::Draw(const UIDrawContext& context) const {
    const UIFrame frame = CanvasFrame();
    const UIRect rect = LocalRect();
    const float a = FinalAlpha();
    if (background) context.DrawSliced(*background, backgroundBorder, frame, rect, Color::White(), a);
    if (!context.Resources()) return;
    const sdl::FontPtr font = context.Resources()->LoadFont(fontName);
    if (!font) return;
    // Only left and right are padded: a field 400 wide leaves 360, and the caret's 3 bring the
    // room to 357.
    const UIRect textRect = rect.Inset(kPadding, kPadding, 0, 0);
    // A long text is drawn smaller rather than past the field's end; the caret keeps its room.
    const float room = textRect.xMax - textRect.xMin - kCaretWidth;
    const bool showHint = edit_.text.empty() && !placeholder.empty();
    const TextLook shown = fit_.Fit(context, *font, showHint ? std::string_view(placeholder) : edit_.text, look,
                                    room, frame.scale.y);
    if (showHint) {
        TextLook hint = shown;
        hint.color = placeholderColor;
        context.DrawText(*font, placeholder, hint, frame, textRect, a);
    } else {
        context.DrawText(*font, edit_.text, shown, frame, textRect, a);
    }
    if (!focused_) return;
    if (edit_.characterLimit > 0) DrawCount(context, *font, frame, rect, a);
    // Where a byte offset of the text falls, in the field's own units.
    const float lineHeight = float(shown.points) * 1.2f;
    // Centred text starts half its width left of the centre: 100 wide with 30 before the offset
    // gives 20 left of the centre.
    const auto xAt = [&](std::size_t offset) {
        const float before = context.MeasureText(*font, std::string_view(edit_.text).substr(0, offset), shown).x;
        if (look.align == sdl::TextAlign::Centre)
            return textRect.Center().x - context.MeasureText(*font, edit_.text, shown).x / 2 + before;
        return textRect.xMin + before;
    };
    const float s = context.Screen().scale;
    // Canvas y grows upwards, so the top edge is the centre plus half a line. The width is at
    // least one screen pixel: a caret of 3 at scale 0.25 would be only 0.75.
    const auto fill = [&](float x0, float x1, Color color) {
        const sdl::PointF top = context.Screen().ToScreen(frame.Apply({x0, textRect.Center().y + lineHeight / 2}));
        context.Canvas().FillRect({top.x, top.y, std::max(1.0f, (x1 - x0) * s * frame.scale.x),
                                   lineHeight * s * frame.scale.y},
                                  ToRgba(color, a));
    };
    if (edit_.HasSelection()) {
        // A wash over the selected text: it reads through, and shows what the next key replaces.
        fill(xAt(edit_.selectFrom), xAt(edit_.selectTo), selectionColor);
        return;
    }
    // On for the first half of each second: shown at 12.3 s (remainder 0.3), hidden at 12.7 s.
    const bool caretOn = std::fmod(Time::UnscaledElapsed(), 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    if (!caretOn) return;
    const float x = xAt(edit_.caret);
    fill(x, x + kCaretWidth, look.color);
}

void InputField::DrawCount(const UIDrawContext& context, const sdl::Font& font, const UIFrame& frame,
                           const UIRect& rect, float alpha) const {
    // How many characters are used, in small figures under the field's right end; red at the limit.
    TextLook count = look;
    count.points = std::max(12, look.points / 2);
    count.align = sdl::TextAlign::Right;
    count.color = edit_.Full() ? fullColor : placeholderColor;
    const std::string text = std::to_string(CountCharacters(edit_.text)) + "/" + std::to_string(edit_.characterLimit);
    const float height = float(count.points) * 1.3f;
    const UIRect corner{rect.xMin, rect.yMin - height, rect.xMax - kPadding, rect.yMin};
    context.DrawText(font, text, count, frame, corner, alpha);
}

}  // namespace pawpath
