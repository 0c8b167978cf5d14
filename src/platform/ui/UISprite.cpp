/*
 * Holds a picture and draws it over the widget's rectangle, sliced by its border. Setting one by
 * name loads it and passes it on, taking the picture's design size unless keepSize is set; a
 * failed load clears the old picture but leaves the size.
 */
#include "platform/ui/UISprite.h"

#include "platform/render/SpriteLoading.h"

namespace pawpath {

bool UISprite::SetSprite(std::string_view name, bool keepSize) {
    SetSprite(LoadSprite(name), keepSize);
    return sprite != nullptr;
}

void UISprite::SetSprite(std::shared_ptr<const Sprite> picture, bool keepSize) {
    sprite = std::move(picture);
    if (!keepSize) MakePixelPerfect();
}

void UISprite::MakePixelPerfect() {
    if (sprite) size = DesignSize(*sprite);
}

std::string_view UISprite::SpriteName() const { return sprite ? std::string_view(sprite->name) : std::string_view(); }

void UISprite::Draw(const UIDrawContext& context) const {
    if (!sprite) return;
    context.DrawSliced(*sprite, border, CanvasFrame(), LocalRect(), color, FinalAlpha());
}

}  // namespace pawpath
