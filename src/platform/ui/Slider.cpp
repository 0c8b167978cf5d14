#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteLoading.h"

namespace pawpath {

bool Slider::SetBackground(std::string_view name) {
    background = LoadSprite(name);
    return background != nullptr;
}

bool Slider::SetForeground(std::string_view name) {
    foreground = LoadSprite(name);
    return foreground != nullptr;
}

float Slider::DrawnFill() const { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

UIRect Slider::FillArea() const {
    return LocalRect().Inset(fillInset.left, fillInset.right, fillInset.top, fillInset.bottom);
}

UIRect Slider::DrawnFillRect() const {
    UIRect r = FillArea();
    r.xMax = r.xMin + r.Width() * DrawnFill();
    return r;
}

void Slider::Draw(const UIDrawContext& context) const {
    const UIFrame frame = CanvasFrame();
    const float a = FinalAlpha();
    if (background) context.DrawSprite(*background, frame, LocalRect(), backgroundColor, a);
    const float fill = DrawnFill();
    if (!foreground || fill <= 0) return;
    // Cropped at a whole pixel of the picture, and drawn as wide as that crop: a fill that keeps
    // its picture's scale is a plain copy, not a resample, whatever the value.
    const int shown = std::max(1, int(std::lround(float(foreground->width) * fill)));
    const sdl::PixelRect region{foreground->textureX, foreground->textureY, shown, foreground->height};
    UIRect drawn = FillArea();
    drawn.xMax = drawn.xMin + drawn.Width() * float(shown) / float(foreground->width);
    context.DrawSprite(*foreground, frame, drawn, foregroundColor, a, &region);
}

}  // namespace pawpath
