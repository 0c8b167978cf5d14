#pragma once
// Shrinking a text to a width: the largest size at or below the look's own at which the text
// is no wider than the width. The answer is kept while the text, size, scale and width stay the
// same, so a widget drawn every frame measures only when something changed.
#include <string>
#include <string_view>

#include "platform/ui/UIDraw.h"

namespace pawpath {

class TextFit {
public:
    // `scale`: the frame's vertical scale the text is drawn at (sizes round per scale).
    TextLook Fit(const UIDrawContext& context, const sdl::Font& font, std::string_view text, const TextLook& look,
                 float width, float scale);

private:
    std::string text_;
    int from_ = 0, points_ = 0;
    float scale_ = 0, width_ = 0;
};

}  // namespace pawpath
