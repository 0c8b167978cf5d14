#pragma once
// One of our other games on the cross-promotion strip: shows its picture and opens its store page
// when touched.
#include <string>

#include "platform/engine/Component.h"
#include "screens/StoreLink.h"

namespace pawpath {

class CrossPromotionButton : public Component {
public:
    std::string _linkStoreAndroid;  // the game's store identifier, checked before use
    std::string ImgAndroid;         // its picture; empty keeps the authored one
    // Opens the store link; the platform's link opener unless a test gives another.
    StoreLink::Opener openLink;

    CrossPromotionButton();
    void OnClick();

protected:
    void Start() override;
};

}  // namespace pawpath
