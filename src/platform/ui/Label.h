#pragma once
// Text on the UI canvas: a font by resource name, a size in design pixels, a colour, alignment,
// a wrap width, lines broken at '\n', and an optional outline or shadow. The text sits in the
// widget's rectangle: aligned to its left edge, centre or right edge, centred vertically. The
// default rectangle is empty, so the text is placed by the pivot point alone.
#include <string>
#include <string_view>

#include "platform/ui/UIDraw.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class Label : public Widget {
public:
    static constexpr std::string_view kDefaultFont = "Fonts/Casual Softcore";

    Label();

    std::string fontName{kDefaultFont};
    TextLook look;

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    void SetFontSize(int points) { look.points = points; }
    void SetColor(Color color) { look.color = color; }
    void SetAlignment(sdl::TextAlign align) { look.align = align; }

protected:
    void Draw(const UIDrawContext& context) const override;

private:
    std::string text_;
};

}  // namespace pawpath
