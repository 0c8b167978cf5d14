#pragma once
// A fill bar: the background over the whole rectangle and the foreground over the fill area
// (the rectangle less `fillInset`), shown from the left up to `value` of its width and cropped
// from the right. The value is kept as set; drawing clamps it, so above 1 draws full and below 0
// (or not a number) draws empty.
#include <memory>
#include <string_view>

#include "platform/engine/Sprite.h"
#include "platform/ui/UIDraw.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class Slider : public Widget {
public:
    float value = 1;
    std::shared_ptr<const Sprite> background;
    std::shared_ptr<const Sprite> foreground;
    Color backgroundColor = Color::White();
    Color foregroundColor = Color::White();
    UIBorder fillInset;  // design pixels

    // Pictures by resource name; false when missing.
    bool SetBackground(std::string_view name);
    bool SetForeground(std::string_view name);

    // The share of the fill that is drawn, 0..1.
    float DrawnFill() const;
    // The fill area and the part of it that is drawn, in the widget's own design pixels.
    UIRect FillArea() const;
    UIRect DrawnFillRect() const;

protected:
    void Draw(const UIDrawContext& context) const override;

private:
    int ShownPixels() const;  // columns of the foreground picture drawn
};

}  // namespace pawpath
