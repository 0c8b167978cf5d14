#pragma once
// Named haptic patterns, played while the player's vibration switch ("IsVibrate") is on.
// Devices from API level 26 take amplitudes; older ones vibrate for the durations alone. The
// level is read once from the device's operating-system text ("Linux / API-34").
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pawpath {

enum class EVibrationType {
    VibrateSuperLight_Peek = 0,
    VibrateLight_Pop = 1,
    VibrateLightLong_Cancelled = 2,
    Success = 3,
    Failed = 4,
    Warning = 5,
    Selection = 6,
};

// What the game asks of the device's vibration service. Durations in milliseconds, amplitudes
// 1..255 (0 in the off segments of a waveform); a waveform alternates off and on, starting off.
class VibrationService {
public:
    virtual ~VibrationService() = default;
    virtual void OneShot(std::int64_t durationMs, int amplitude) = 0;
    virtual void Waveform(std::span<const std::int64_t> durationsMs, std::span<const int> amplitudes, int repeat) = 0;
    // Older devices: no amplitude control.
    virtual void Vibrate(std::int64_t durationMs) = 0;
    virtual void Vibrate(std::span<const std::int64_t> patternMs, int repeat) = 0;
    // The device's one standard buzz.
    virtual void DefaultVibrate() = 0;
    // Once a frame: a service that plays waveforms itself moves them on here.
    virtual void Update() {}
};

class CustomVibration {
public:
    CustomVibration() = delete;

    static constexpr std::int64_t LightDuration = 20;
    static constexpr std::int64_t MediumDuration = 40;
    static constexpr std::int64_t HeavyDuration = 80;
    static constexpr int LightAmplitude = 40;
    static constexpr int MediumAmplitude = 120;
    static constexpr int HeavyAmplitude = 255;
    static constexpr int kAmplitudeApiLevel = 26;

    // The pattern of `type` when vibration is switched on; other values do nothing. `fallback`
    // is unused (every caller passes false).
    static void Do(EVibrationType type, bool fallback = false);
    // The device's standard buzz when vibration is switched on.
    static void Vibrate();

    // The level in an operating-system text: the (up to) three characters after its first "-",
    // blanks around them allowed. Nothing when there is no "-" or no number there.
    static std::optional<int> ParseApiLevel(std::string_view operatingSystem);
    // The device's level, read on first use and kept; an unreadable text counts as level 0
    // (no amplitudes) after one error line.
    static int ApiLevel();

    // Moves a playing waveform on to its next segment; the main loop calls it once a frame.
    static void Update();

    // The service vibrations go to; SDL's rumble device (opened on first use) unless one is set.
    // Setting one (or null, for the default) also forgets the cached API level.
    static void SetService(VibrationService* service);
};

// Tests: routes vibrations to `service` while alive, then back to the previous one.
class ScopedVibrationService {
public:
    explicit ScopedVibrationService(VibrationService& service);
    ~ScopedVibrationService();
    ScopedVibrationService(const ScopedVibrationService&) = delete;
    ScopedVibrationService& operator=(const ScopedVibrationService&) = delete;

private:
    VibrationService* previous_;
};

}  // namespace pawpath
