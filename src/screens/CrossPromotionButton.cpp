#include "screens/CrossPromotionButton.h"

#include "core/AudiosName.h"
#include "core/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/sdl/Device.h"
#include "platform/ui/UISprite.h"

namespace pawpath {

CrossPromotionButton::CrossPromotionButton() : openLink(&sdl::OpenLink) {}

void CrossPromotionButton::Start() {
    if (ImgAndroid.empty()) return;
    if (auto* picture = GetGameObject().GetComponent<UISprite>()) picture->SetSprite(ImgAndroid, true);
}

void CrossPromotionButton::OnClick() {
    SoundManager::Instance()->PlaySound(AudiosName::SE_BUTTON, 1.0f);
    StoreLink::Open(_linkStoreAndroid, openLink);
}

}  // namespace pawpath
