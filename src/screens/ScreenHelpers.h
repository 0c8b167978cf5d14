#pragma once
// Two steps that the ending, pause, hint and rate controllers share.
#include "core/AudiosName.h"
#include "core/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace pawpath {

// The click of every button handler that makes one.
inline void PlayButtonSound() { SoundManager::Instance()->PlaySound(AudiosName::SE_BUTTON, 1.0f); }

// Shows or hides a scene reference's object; a reference the scene left empty is skipped.
inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace pawpath
