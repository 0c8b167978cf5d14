/*
 * Stores the vibration switch on a click and hands over to the partner button; the click sound
 * plays in both directions.
 */
#include "screens/ButtonVibrate.h"

#include "core/CommonDefine.h"
#include "core/CustomVibration.h"
#include "screens/ScreenHelpers.h"
#include "screens/SwitchPair.h"

namespace pawpath {

void ButtonVibrate::Start() { HideIfAlreadySo(*this, _isBtnOn, CommonDefine::IsVibrate()); }

void ButtonVibrate::OnClick() {
    PlayButtonSound();
    if (_isBtnOn) {
        // Stored before the buzz, so the buzz is requested with vibration on.
        CommonDefine::setVibrate(true);
        CustomVibration::Vibrate();  // buzzes: the switch is on now
    } else {
        CommonDefine::setVibrate(false);
    }
    HandOver(*this, _anotherVibrateButton);
}

}  // namespace pawpath
