#pragma once
// What the board controller makes happen outside the scene: sound effects, vibrations and
// analytics events. They go through this one seam so that a test can record them; the default
// plays them through the sound manager, the vibration patterns and the ad mediator.
#include <memory>
#include <string_view>

#include "core/CustomVibration.h"

namespace pawpath {

class BoardEffects {
public:
    virtual ~BoardEffects() = default;

    // Every effect of the board is played at volume 1.
    virtual void PlaySound(std::string_view clip);
    virtual void Vibrate(EVibrationType type);
    virtual void LogEvent(std::string_view eventName);

    // The default effects, shared by every board.
    static std::shared_ptr<BoardEffects> Default();
};

}  // namespace pawpath
