#pragma once
// A picture on the UI canvas, by resource name ("UI/Popup_Panel", "Buttons/Btn_OK"). Setting a
// picture sizes the widget to the picture's design size (half its pixel size) unless asked to
// keep the size; the picture is stretched over the rectangle. With a border it is drawn as a
// 9-slice panel: the borders keep their design size and the middle stretches.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Sprite.h"
#include "platform/ui/UIDraw.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class UISprite : public Widget {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    UIBorder border;  // design pixels; empty: the picture stretches as a whole

    // Loads the picture through the installed graphics; false (the sprite cleared) when missing.
    bool SetSprite(std::string_view name, bool keepSize = false);
    void SetSprite(std::shared_ptr<const Sprite> picture, bool keepSize = false);
    // The widget's size becomes the picture's design size.
    void MakePixelPerfect();
    // The picture's name ("Btn_OK"), empty without one.
    std::string_view SpriteName() const;

protected:
    void Draw(const UIDrawContext& context) const override;
};

}  // namespace pawpath
