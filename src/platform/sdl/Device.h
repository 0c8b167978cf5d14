#pragma once
// Device services that go through SDL: vibration, opening links, the operating system's name.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct _SDL_Haptic;

namespace pawpath::sdl {

struct VibrationSegment {
    int durationMs = 0;
    int amplitude = 0;  // 0 (off) .. 255
};

// Vibration through the first rumble device SDL finds. Without one (most desktops, headless),
// each vibration is one log line describing it, so players and tests can see it happen.
class Vibrator {
public:
    Vibrator();
    ~Vibrator();
    Vibrator(const Vibrator&) = delete;
    Vibrator& operator=(const Vibrator&) = delete;

    bool HasRumble() const { return haptic_ != nullptr; }

    void Vibrate(int durationMs, int amplitude);
    // Plays the segments one after another, once; a new vibration replaces what is left of it.
    void VibrateWaveform(std::span<const VibrationSegment> segments);
    // Moves a waveform on to its next segment when due; call once a frame.
    void Update();

private:
    void StartSegment(std::uint64_t now);

    _SDL_Haptic* haptic_ = nullptr;
    bool hapticStarted_ = false;
    std::vector<VibrationSegment> waveform_;
    std::size_t next_ = 0;
    std::uint64_t segmentEndsAt_ = 0;
};

// Opens a link in the system's handler (no shell involved). A link with no scheme, blanks or
// control characters is refused. False, after an error line, when it fails.
bool OpenLink(const std::string& url);

// SDL's name of the platform: "Linux", "Windows", "Mac OS X", "Android", "iOS", ...
std::string OperatingSystemName();

}  // namespace pawpath::sdl
