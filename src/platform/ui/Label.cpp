#include "platform/ui/Label.h"

#include <algorithm>

namespace pawpath {

Label::Label() { size = {0, 0}; }

void Label::Draw(const UIDrawContext& context) const {
    if (text_.empty() || !context.Resources()) return;
    const sdl::FontPtr font = context.Resources()->LoadFont(fontName);
    if (!font) return;
    const UIFrame frame = CanvasFrame();
    context.DrawText(*font, text_, fitWidth > 0 ? FittedLook(context, *font) : look, frame, LocalRect(),
                     FinalAlpha());
}

TextLook Label::FittedLook(const UIDrawContext& context, const sdl::Font& font) const {
    const float scale = CanvasFrame().scale.y;
    TextLook fitted = look;
    if (fittedText_ == text_ && fittedFrom_ == look.points && fittedScale_ == scale && fittedWidth_ == fitWidth) {
        fitted.points = fittedPoints_;
        return fitted;
    }
    // Text width is nearly proportional to its size: one estimate, then a step down at a time
    // for what rounding and outlines add.
    const float width = context.MeasureText(font, text_, fitted, scale).x;
    if (width > fitWidth && width > 0) {
        fitted.points = std::max(1, int(float(look.points) * fitWidth / width));
        while (fitted.points > 1 && context.MeasureText(font, text_, fitted, scale).x > fitWidth) --fitted.points;
    }
    fittedText_ = text_;
    fittedFrom_ = look.points;
    fittedScale_ = scale;
    fittedWidth_ = fitWidth;
    fittedPoints_ = fitted.points;
    return fitted;
}

}  // namespace pawpath
