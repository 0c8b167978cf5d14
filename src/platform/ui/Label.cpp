#include "platform/ui/Label.h"

namespace pawpath {

Label::Label() { size = {0, 0}; }

void Label::Draw(const UIDrawContext& context) const {
    if (text_.empty() || !context.Resources()) return;
    const sdl::FontPtr font = context.Resources()->LoadFont(fontName);
    if (!font) return;
    context.DrawText(*font, text_, look, CanvasFrame(), LocalRect(), FinalAlpha());
}

}  // namespace pawpath
