/*
 * Sets the entry's picture at start and, on a click, plays the button sound and passes the store
 * identifier and the opener to StoreLink.
 */
#include "screens/CrossPromotionButton.h"

#include "platform/engine/GameObject.h"
#include "platform/sdl/Device.h"
#include "platform/ui/UISprite.h"
#include "screens/ScreenHelpers.h"

namespace pawpath {

CrossPromotionButton::CrossPromotionButton() : openLink(&sdl::OpenLink) {}

void CrossPromotionButton::Start() {
    // The authored picture also stays when the object has no UISprite.
    if (ImgAndroid.empty()) return;
    if (auto* picture = GetGameObject().GetComponent<UISprite>()) picture->SetSprite(ImgAndroid, true);
}

void CrossPromotionButton::OnClick() {
    PlayButtonSound();
    StoreLink::Open(_linkStoreAndroid, openLink);
}

}  // namespace pawpath
