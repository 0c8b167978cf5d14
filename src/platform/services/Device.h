#pragma once
// What the game asks of the device beyond the window: the screen's pixel size (the layout adapters
// scale by it), the operating-system text and the API level the vibration code reads. The app sets
// them at start (--screen); tests set them freely and call Reset() afterwards. Main thread only.
#include <string>

namespace pawpath {

class Device {
public:
    static constexpr int kDefaultScreenWidth = 750;
    static constexpr int kDefaultScreenHeight = 1334;
    // A desktop rumble device takes an amplitude, as a phone's vibrator does from level 26 on.
    static constexpr int kDefaultApiLevel = 34;

    static int ScreenWidth();
    static int ScreenHeight();
    // Both sides must be positive; otherwise an error line is logged and the size stays as it was.
    static bool SetScreenSize(int width, int height);

    // The platform's name, e.g. "Linux"; the app may put the windowing layer's own name here.
    static std::string PlatformName();
    static void SetPlatformName(std::string name);
    // The operating-system text, "<platform> / API-<level>" (e.g. "Linux / API-34") unless a text
    // was set with SetOperatingSystem.
    static std::string OperatingSystem();
    static void SetOperatingSystem(std::string text);

    static int ApiLevel();
    // Also clears any text set with SetOperatingSystem, so the two agree again.
    static void SetApiLevel(int level);

    // Desktop defaults: 750 x 1334, API level 34, the build's platform name and no set text.
    static void Reset();
};

}  // namespace pawpath
