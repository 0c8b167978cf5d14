#include "platform/ui/TextFit.h"

#include <algorithm>

namespace pawpath {

TextLook TextFit::Fit(const UIDrawContext& context, const sdl::Font& font, std::string_view text,
                      const TextLook& look, float width, float scale) {
    TextLook fitted = look;
    if (text_ == text && from_ == look.points && scale_ == scale && width_ == width) {
        fitted.points = points_;
        return fitted;
    }
    // Text width is nearly proportional to its size: one estimate, then a step down at a time
    // for what rounding and outlines add.
    const float measured = context.MeasureText(font, text, fitted, scale).x;
    if (measured > width && measured > 0) {
        fitted.points = std::max(1, int(float(look.points) * width / measured));
        while (fitted.points > 1 && context.MeasureText(font, text, fitted, scale).x > width) --fitted.points;
    }
    text_.assign(text);
    from_ = look.points;
    scale_ = scale;
    width_ = width;
    points_ = fitted.points;
    return fitted;
}

}  // namespace pawpath
