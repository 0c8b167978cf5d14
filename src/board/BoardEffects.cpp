#include "board/BoardEffects.h"

#include <string>

#include "ads/AdsvertMachine.h"
#include "core/SoundManager.h"

namespace pawpath {

void BoardEffects::PlaySound(std::string_view clip) { SoundManager::Instance()->PlaySound(clip, 1.0f); }

void BoardEffects::Vibrate(EVibrationType type) { CustomVibration::Do(type, false); }

void BoardEffects::LogEvent(std::string_view eventName) {
    AdsvertMachine::Instance()->LogEvent(std::string(eventName));
}

std::shared_ptr<BoardEffects> BoardEffects::Default() {
    static const std::shared_ptr<BoardEffects> shared = std::make_shared<BoardEffects>();
    return shared;
}

}  // namespace pawpath
