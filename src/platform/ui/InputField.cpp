#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/render/DrawColor.h"
#include "platform/ui/UISystem.h"

namespace pawpath {

InputField::InputField() {
    size = {400, 80};
    look.align = sdl::TextAlign::Left;
}

void InputField::SetText(std::string_view text) { SetEditText(edit_, text); }

void InputField::SetCharacterLimit(int characters) {
    edit_.characterLimit = characters > 0 ? characters : 0;
    SetEditText(edit_, edit_.text);
}

void InputField::Focus() {
    if (focused_) return;
    if (UISystem* ui = UISystem::Current()) {
        ui->SetFocus(this);
    } else {
        focused_ = true;
    }
}

void InputField::Blur() {
    if (!focused_) return;
    if (UISystem* ui = UISystem::Current(); ui && ui->Focused() == this) {
        ui->SetFocus(nullptr);
    } else {
        focused_ = false;
    }
}

void InputField::Submit() {
    const std::string text = edit_.text;
    Blur();
    onSubmit(text);
}

void InputField::OnTextEvent(const sdl::InputEvent& event) {
    if (!focused_) return;
    bool changed = false;
    if (event.type == sdl::InputType::Text) {
        changed = TypeText(edit_, event.text);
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
    const UIRect textRect = rect.Inset(kPadding, kPadding, 0, 0);
    if (edit_.text.empty() && !placeholder.empty()) {
        TextLook hint = look;
        hint.color = placeholderColor;
        context.DrawText(*font, placeholder, hint, frame, textRect, a);
    } else {
        context.DrawText(*font, edit_.text, look, frame, textRect, a);
    }
    const bool caretOn = std::fmod(Time::UnscaledElapsed(), 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    if (!focused_ || !caretOn) return;
    // The caret: after the text before it, as tall as a line.
    const Vec2 before = context.MeasureText(*font, std::string_view(edit_.text).substr(0, edit_.caret), look);
    const float lineHeight = float(look.points) * 1.2f;
    float x = textRect.xMin + before.x;
    if (look.align == sdl::TextAlign::Centre) {
        x = textRect.Center().x - context.MeasureText(*font, edit_.text, look).x / 2 + before.x;
    }
    const float s = context.Screen().scale;
    const sdl::PointF top = context.Screen().ToScreen(frame.Apply({x, textRect.Center().y + lineHeight / 2}));
    context.Canvas().FillRect({top.x, top.y, std::max(1.0f, 3 * s * frame.scale.x), lineHeight * s * frame.scale.y},
                              ToRgba(look.color, a));
}

}  // namespace pawpath
