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

int Slider::ShownPixels() const {
    const float fill = DrawnFill();
    if (!foreground || fill <= 0) return 0;
    return std::max(1, int(std::lround(float(foreground->width) * fill)));
}

UIRect Slider::DrawnFillRect() const {
    UIRect r = FillArea();
    // With a picture, the crop ends at a whole pixel of it and the fill is drawn as wide as the
    // crop: a fill that keeps its picture's scale is a plain copy, not a resample.
    const float share = foreground ? float(ShownPixels()) / float(std::max(1, foreground->width)) : DrawnFill();
    r.xMax = r.xMin + r.Width() * share;
    return r;
}

void Slider::Draw(const UIDrawContext& context) const {
    const UIFrame frame = CanvasFrame();
    const float a = FinalAlpha();
    if (background) context.DrawSprite(*background, frame, LocalRect(), backgroundColor, a);
    const int shown = ShownPixels();
    if (shown == 0) return;
    // The whole fill picture at the fill area's size, cut where the fill ends: one copy at one
    // size serves every value, where a crop per width would be resampled anew at each.
    if (context.DrawSpriteCut(*foreground, frame, FillArea(), DrawnFillRect(), foregroundColor, a)) return;
    const sdl::PixelRect region{foreground->textureX, foreground->textureY, shown, foreground->height};
    context.DrawSprite(*foreground, frame, DrawnFillRect(), foregroundColor, a, &region);
}

}  // namespace pawpath
