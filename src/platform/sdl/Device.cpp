/*
 * Drives one rumble device through SDL and hands checked links to the system. A single vibration
 * is one SDL call, while a waveform is copied and stepped along by Update, which starts a segment
 * once the clock passes the end of the one before. Without a device both kinds of vibration go to
 * the log, and to the browser in a web build, and no waveform is kept, so Update has nothing to
 * do.
 */
#include "platform/sdl/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/services/InlineText.h"
#include "platform/services/Log.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/Vibration.h"
#endif

namespace pawpath::sdl {
namespace {

// SDL takes strength as 0 to 1: 51 gives 0.2, and anything above 255 is held at 1.
float Strength(int amplitude) { return float(std::clamp(amplitude, 0, 255)) / 255.0f; }

// Looks only at what precedes the first colon: a letter, then letters, digits, '+', '-' or '.'. So
// "mailto:x" passes, while ":x" and "1a:x" do not. The casts matter because the character tests
// are undefined for negative values.
bool ValidScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    return std::all_of(url.begin(), url.begin() + std::ptrdiff_t(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

#if defined(__EMSCRIPTEN__)
// The browser's pattern alternates on and off, starting on; silent segments become the offs.
std::vector<int> BrowserPattern(std::span<const VibrationSegment> segments) {
    std::vector<int> pattern;  // even places vibrate, odd places rest
    for (const VibrationSegment& s : segments) {
        // A segment joins the last entry when both vibrate or both rest, and otherwise opens a new
        // one. A leading rest needs a zero-length vibration before it to land on an odd place: 50
        // ms off, 100 ms on, 30 ms on becomes 0, 50, 130. Differences in amplitude are lost.
        const std::size_t parity = s.amplitude > 0 && s.durationMs > 0 ? 0 : 1;
        const int ms = std::max(0, s.durationMs);
        if (pattern.empty() && parity == 1) pattern.push_back(0);
        if (!pattern.empty() && (pattern.size() - 1) % 2 == parity) {
            pattern.back() += ms;
        } else {
            pattern.push_back(ms);
        }
    }
    return pattern;
}
#endif

}  // namespace

// The subsystem may start and still offer no usable device, so the two are recorded separately for
// the destructor. A device that opens but cannot rumble is closed before the next is tried.
Vibrator::Vibrator() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    hapticStarted_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
}

Vibrator::~Vibrator() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (hapticStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Vibrator::Vibrate(int durationMs, int amplitude) {
    // Otherwise Update would start the old waveform's next segment over this vibration.
    waveform_.clear();
    if (!haptic_) {
        Log::Info(InlineText<96>("Vibrate ", durationMs, " ms at amplitude ", amplitude));
#if defined(__EMSCRIPTEN__)
        if (amplitude > 0) web::Vibrate(durationMs);
#endif
        return;
    }
    if (durationMs > 0 && amplitude > 0) SDL_HapticRumblePlay(haptic_, Strength(amplitude), Uint32(durationMs));
}

void Vibrator::VibrateWaveform(std::span<const VibrationSegment> segments) {
    if (!haptic_) {
        std::string line = "Vibrate waveform:";
        for (std::size_t i = 0; i < segments.size(); ++i) {
            line += (i ? ", " : " ") + std::to_string(segments[i].durationMs) + " ms at " +
                    std::to_string(segments[i].amplitude);
        }
        Log::Info(line);
#if defined(__EMSCRIPTEN__)
        web::VibratePattern(BrowserPattern(segments));
#endif
        return;
    }
    // Copied because later Update calls read the segments after the caller's span may be gone.
    waveform_.assign(segments.begin(), segments.end());
    next_ = 0;
    StartSegment(SDL_GetTicks64());
}

void Vibrator::Update() {
    if (!haptic_ || waveform_.empty()) return;
    const std::uint64_t now = SDL_GetTicks64();
    if (now >= segmentEndsAt_) StartSegment(now);
}

void Vibrator::StartSegment(std::uint64_t now) {
    // Zero-length segments (a waveform may open with one) pass at once.
    while (next_ < waveform_.size() && waveform_[next_].durationMs <= 0) ++next_;
    // Also reached at once for a waveform that is empty or has only zero lengths, which thus
    // silences the device.
    if (next_ >= waveform_.size()) {
        SDL_HapticRumbleStop(haptic_);
        waveform_.clear();
        return;
    }
    const VibrationSegment& s = waveform_[next_++];
    if (s.amplitude > 0) {
        SDL_HapticRumblePlay(haptic_, Strength(s.amplitude), Uint32(s.durationMs));
    } else {
        // A rest stops the device outright, cutting off a rumble still playing from an earlier
        // vibration.
        SDL_HapticRumbleStop(haptic_);
    }
    // Counted from the actual start, so a late frame delays the rest of the waveform instead of
    // shortening a segment: 100 ms begun at 1116 ends at 1216.
    segmentEndsAt_ = now + std::uint64_t(s.durationMs);
}

bool OpenLink(const std::string& url) {
    // The unsigned cast keeps UTF-8 bytes above 0x7f from comparing as negative and being refused
    // as control characters.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7f;
    });
    if (!clean || !ValidScheme(url)) {
        Log::Error("Link refused: \"" + url + "\"");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Link could not be opened: " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::string OperatingSystemName() { return SDL_GetPlatform(); }

}  // namespace pawpath::sdl
