/*
 * Maps a named vibration type to durations and amplitudes and hands them to whichever service is
 * in effect. Do checks the player's switch, then calls the local OneShot or Waveform, which pick
 * the amplitude form or the plain form of the service call by the API level. Service yields the
 * one set through SetService or else the desktop one. The set service, the desktop one and the
 * cached level sit in one function-local state with no lock around it, so vibrate, tick and set
 * services from the same thread.
 */
#include "core/CustomVibration.h"

#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonDefine.h"
#include "platform/sdl/Device.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

// Entry i of a duration table belongs to entry i of its amplitude table, so the two must keep
// equal lengths. Even entries are pauses, and the leading 0 makes the pattern start at once.
// Success is 20 ms at 40, a 20 ms pause, then 80 ms at 255: 120 ms in all.
constexpr std::array<std::int64_t, 4> kSuccessDurations{0, 20, 20, 80};
constexpr std::array<int, 4> kSuccessAmplitudes{0, 40, 0, 255};
constexpr std::array<std::int64_t, 4> kWarningDurations{0, 80, 20, 40};
constexpr std::array<int, 4> kWarningAmplitudes{0, 255, 0, 120};
constexpr std::array<std::int64_t, 8> kFailureDurations{0, 40, 20, 40, 20, 80, 20, 20};
constexpr std::array<int, 8> kFailureAmplitudes{0, 120, 0, 120, 0, 255, 0, 40};
// Android's convention for a pattern that plays once; 0 or more would be the index to loop from.
constexpr int kNoRepeat = -1;

// Without amplitude control a device vibrates at its one strength; the rumble device's is full.
constexpr int kFixedStrength = 255;
constexpr int kStandardBuzzMs = 400;

// SDL's rumble device. Waveforms repeat on no desktop device, so the repeat index is not kept.
class SdlVibration final : public VibrationService {
public:
    void OneShot(std::int64_t durationMs, int amplitude) override { vibrator_.Vibrate(int(durationMs), amplitude); }

    void Waveform(std::span<const std::int64_t> durationsMs, std::span<const int> amplitudes, int) override {
        std::vector<sdl::VibrationSegment> segments;
        segments.reserve(durationsMs.size());
        // A duration without a matching amplitude becomes a silent segment instead of a read past
        // the shorter span.
        for (std::size_t i = 0; i < durationsMs.size(); ++i)
            segments.push_back({int(durationsMs[i]), i < amplitudes.size() ? amplitudes[i] : 0});
        vibrator_.VibrateWaveform(segments);
    }

    void Vibrate(std::int64_t durationMs) override { vibrator_.Vibrate(int(durationMs), kFixedStrength); }

    // An old device's pattern: off and on in turn, starting off, the on parts at full strength.
    void Vibrate(std::span<const std::int64_t> patternMs, int repeat) override {
        std::vector<int> amplitudes(patternMs.size());
        // The vector starts out all zero, so only the odd, on entries need a value: a pattern of
        // {0, 20, 20, 80} gets amplitudes {0, 255, 0, 255}.
        for (std::size_t i = 1; i < amplitudes.size(); i += 2) amplitudes[i] = kFixedStrength;
        Waveform(patternMs, amplitudes, repeat);
    }

    void DefaultVibrate() override { vibrator_.Vibrate(kStandardBuzzMs, kFixedStrength); }

    void Update() override { vibrator_.Update(); }

private:
    sdl::Vibrator vibrator_;
};

struct VibrationState {
    std::unique_ptr<SdlVibration> desktop;  // opened on first use, kept for the run
    // Not owned: whoever sets it keeps it alive. Null means the desktop service.
    VibrationService* chosen = nullptr;
    int apiLevel = -1;  // -1: not read yet
};

VibrationState& State() {
    static VibrationState state;
    return state;
}

// A set service wins, but the desktop one is kept meanwhile, so going back to null reuses the same
// object.
VibrationService& Service() {
    VibrationState& state = State();
    if (state.chosen) return *state.chosen;
    if (!state.desktop) state.desktop = std::make_unique<SdlVibration>();
    return *state.desktop;
}

bool HasAmplitudeControl() { return CustomVibration::ApiLevel() >= CustomVibration::kAmplitudeApiLevel; }

void OneShot(std::int64_t durationMs, int amplitude) {
    if (HasAmplitudeControl()) {
        Service().OneShot(durationMs, amplitude);
    } else {
        // The amplitude is dropped here, so light and heavy taps differ only in length: 20 ms
        // against 80 ms.
        Service().Vibrate(durationMs);
    }
}

void Waveform(std::span<const std::int64_t> durationsMs, std::span<const int> amplitudes) {
    if (HasAmplitudeControl()) {
        Service().Waveform(durationsMs, amplitudes, kNoRepeat);
    } else {
        Service().Vibrate(durationsMs, kNoRepeat);
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// The switch is read on every call, so a change counts from the next vibration on; a pattern
// already under way is not cut short.
void CustomVibration::Do(EVibrationType type, bool) {
    if (!CommonDefine::IsVibrate()) return;
    switch (type) {
        case EVibrationType::VibrateSuperLight_Peek:
        case EVibrationType::Selection:
            OneShot(LightDuration, LightAmplitude);
            break;
        case EVibrationType::VibrateLight_Pop:
            OneShot(MediumDuration, MediumAmplitude);
            break;
        case EVibrationType::VibrateLightLong_Cancelled:
            OneShot(HeavyDuration, HeavyAmplitude);
            break;
        case EVibrationType::Success:
            Waveform(kSuccessDurations, kSuccessAmplitudes);
            break;
        case EVibrationType::Failed:
            Waveform(kFailureDurations, kFailureAmplitudes);
            break;
        case EVibrationType::Warning:
            Waveform(kWarningDurations, kWarningAmplitudes);
            break;
    }
}

void CustomVibration::Vibrate() {
    if (CommonDefine::IsVibrate()) Service().DefaultVibrate();
}

std::optional<int> CustomVibration::ParseApiLevel(std::string_view operatingSystem) {
    const std::size_t dash = operatingSystem.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // "Linux / API-34" gives "34"; "API-33 (x)" gives "33 ", whose blank must be trimmed by hand
    // because from_chars accepts none. With the dash as last character the result is empty and is
    // refused below.
    std::string_view digits = operatingSystem.substr(dash + 1, 3);
    while (!digits.empty() && IsBlank(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && IsBlank(digits.back())) digits.remove_suffix(1);
    int level = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, level);
    // Requiring the parse to reach the end refuses a mix such as "3a" rather than reading it as 3.
    // A second dash, as in "--5", does parse, to -5, and ApiLevel turns that away.
    if (digits.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return level;
}

int CustomVibration::ApiLevel() {
    VibrationState& state = State();
    if (state.apiLevel >= 0) return state.apiLevel;
    const std::string text = Device::OperatingSystem();
    const std::optional<int> level = ParseApiLevel(text);
    if (!level || *level < 0) {
        Log::Error("No API level in the operating-system text \"" + text + "\"; vibrating without amplitudes");
        // Storing 0 rather than leaving -1 keeps the failure, so the text is not parsed and logged
        // again on every vibration.
        state.apiLevel = 0;
    } else {
        state.apiLevel = *level;
    }
    return state.apiLevel;
}

// The rumble device is not opened just to be ticked: it opens with the first vibration.
void CustomVibration::Update() {
    VibrationState& state = State();
    // Only the service in effect is ticked; the desktop one gets no updates while another is set.
    if (state.chosen) {
        state.chosen->Update();
    } else if (state.desktop) {
        state.desktop->Update();
    }
}

void CustomVibration::SetService(VibrationService* service) {
    State().chosen = service;
    State().apiLevel = -1;
}

// The previous service is saved in the initialiser, before the body replaces it. Nested scopes
// must therefore end in reverse order, and `service` must outlive this object.
ScopedVibrationService::ScopedVibrationService(VibrationService& service) : previous_(State().chosen) {
    CustomVibration::SetService(&service);
}

ScopedVibrationService::~ScopedVibrationService() { CustomVibration::SetService(previous_); }

}  // namespace pawpath
