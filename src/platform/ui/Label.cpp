/*
 * Draws the label's text across its rectangle; an empty text, absent resources or a font that
 * fails to load draws nothing, and a positive fitWidth sends the look through the cached fit
 * first.
 */
#include "platform/ui/Label.h"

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
    return fit_.Fit(context, font, text_, look, fitWidth, CanvasFrame().scale.y);
}

}  // namespace pawpath
