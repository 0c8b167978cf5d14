/*
 * Logs an event when the prompt first shows and one for each answer; both answers then hide the
 * prompt's own object, and rating also switches off the saved recommendation.
 */
#include "screens/RateUsController.h"

#include "ads/AdsvertMachine.h"
#include "core/CommonDefine.h"
#include "platform/engine/GameObject.h"

namespace pawpath {

void RateUsController::Start() { AdsvertMachine::Instance()->LogEvent("Rate_Us_Show"); }

void RateUsController::RateTouched() {
    AdsvertMachine::Instance()->LogEvent("Rate_Us_Rate_Touched");
    CommonDefine::SetShouldRecommendRate(false);
    GetGameObject().SetActive(false);
}

void RateUsController::CancelTouched() {
    AdsvertMachine::Instance()->LogEvent("Rate_Us_Rate_Cancel");
    GetGameObject().SetActive(false);
}

}  // namespace pawpath
