#pragma once
// A whole texture stretched over the widget's rectangle: a picture by resource name, or one
// made at run time (Display::CreateTexture).
#include <string_view>

#include "platform/sdl/Texture.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class UITexture : public Widget {
public:
    sdl::TexturePtr texture;
    Color color = Color::White();

    // Loads the picture through the installed graphics; false (the texture cleared) when missing.
    bool SetTexture(std::string_view name);

protected:
    void Draw(const UIDrawContext& context) const override;
};

}  // namespace pawpath
