/*
 * Loads a named texture and draws it over the widget's rectangle, tinted and faded.
 */
#include "platform/ui/UITexture.h"

#include <string>

#include "platform/render/Graphics.h"
#include "platform/services/Log.h"
#include "platform/ui/UIDraw.h"

namespace pawpath {

bool UITexture::SetTexture(std::string_view name) {
    sdl::Resources* resources = Graphics::Resources();
    if (!resources) Log::Error("No graphics to load the picture " + std::string(name));
    // Without graphics the old texture is dropped too, so a failed call doesn't leave the previous
    // picture showing.
    texture = resources ? resources->LoadTexture(name) : nullptr;
    return texture != nullptr;
}

void UITexture::Draw(const UIDrawContext& context) const {
    if (texture) context.DrawTexture(*texture, nullptr, CanvasFrame(), LocalRect(), color, FinalAlpha());
}

}  // namespace pawpath
