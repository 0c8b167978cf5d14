#pragma once
// Text on the UI canvas: a font by resource name, a size in design pixels, a colour, alignment,
// a wrap width, lines broken at '\n', and an optional outline or shadow. The text sits in the
// widget's rectangle: aligned to its left edge, centre or right edge, centred vertically. The
// default rectangle is empty, so the text is placed by the pivot point alone.
#include <string>
#include <string_view>

#include "platform/ui/TextFit.h"
#include "platform/ui/UIDraw.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class Label : public Widget {
public:
    static constexpr std::string_view kDefaultFont = "Fonts/Casual Softcore";

    Label();

    std::string fontName{kDefaultFont};
    TextLook look;
    // Above 0: the widest the text may be, in the label's own units; a longer text is drawn at a
    // smaller size so that it fits (a six-digit score in a plate made for four).
    float fitWidth = 0;

    const std::string& Text() const { return text_; }
    // Into the room the label's text already has, so a new text of no greater length allocates nothing.
    void SetText(std::string_view text) { text_.assign(text); }
    void SetFontSize(int points) { look.points = points; }
    void SetColor(Color color) { look.color = color; }
    void SetAlignment(sdl::TextAlign align) { look.align = align; }

protected:
    void Draw(const UIDrawContext& context) const override;

private:
    // The look the text is drawn with: `look`, made smaller when the text is wider than fitWidth.
    TextLook FittedLook(const UIDrawContext& context, const sdl::Font& font) const;

    std::string text_;
    mutable TextFit fit_;  // the last fitting, kept while nothing it depends on changes
};

}  // namespace pawpath
