/*
 * Turns the consent SDK's two steps, an information update and then the form, into one bool
 * delivered from Update. Each recorded outcome waits in the atomic _LoadType, where None means
 * there is nothing to deliver. Update polls that value, passes true for Gathered and false for
 * either failure, then disables the component.
 */
#include "ads/UMPManager.h"

#include "platform/services/Log.h"

namespace pawpath {

const char* UMPManager::Name(Type type) {
    switch (type) {
        case Type::None: return "None";
        case Type::UpdateFailed: return "UpdateFailed";
        case Type::GatheringFailed: return "GatheringFailed";
        case Type::Gathered: return "Gathered";
    }
    return "None";
}

void UMPManager::CheckConsentForm(std::function<void(bool)> action) {
    // Stored before the request goes out, so an outcome that arrives at once already has its
    // callback.
    CallBackDone = std::move(action);
    consent::RequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.geography = consent::DebugGeography::NotEEA;
    parameters.debugSettings.testDeviceHashedIds = {};
    sdk_->RequestConsentInfoUpdate(parameters, [this](std::optional<consent::FormError> error) { OnConsentInfoUpdated(error); });
}

void UMPManager::OnConsentInfoUpdated(const std::optional<consent::FormError>& error) {
    if (error) {
        Log::Error("QV_UMP_ConsentError_ " + error->message);
        _LoadType = Type::UpdateFailed;
        return;
    }
    sdk_->LoadAndShowConsentFormIfRequired([this](std::optional<consent::FormError> formError) {
        if (formError) {
            Log::Error("QV_UMP_FormError_ " + formError->message);
            _LoadType = Type::GatheringFailed;
            return;
        }
        if (sdk_->CanRequestAds()) _LoadType = Type::Gathered;
    });
}

void UMPManager::Update() {
    // Read once, so the log line and the callback agree even if a completion writes meanwhile.
    const Type type = _LoadType;
    if (type == Type::None) return;
    Log::Info(std::string("QV_UMP_CallBackDone_") + Name(type));
    if (CallBackDone) CallBackDone(type == Type::Gathered);
    SetEnabled(false);
    _LoadType = Type::None;
}

}  // namespace pawpath
