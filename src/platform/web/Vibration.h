#pragma once
// Vibration through the browser's vibration call, on devices that have one (most phones; not
// desktops, and not every phone browser). Amplitudes cannot be given: a segment vibrates or not.
#include <vector>

namespace pawpath::web {

// False when the browser has no vibration call.
bool CanVibrate();
void Vibrate(int durationMs);
// Alternating lengths in milliseconds, vibrating first: on, off, on, ...
void VibratePattern(const std::vector<int>& onOff);

}  // namespace pawpath::web
