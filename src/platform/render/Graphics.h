#pragma once
// The display, resources and canvas the app opened, reachable from game code: loading a picture
// by name and drawing need them. The app installs them after opening and removes them before
// closing; tests install a headless display of their own. Until then, pictures load as nothing.
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Resources.h"
#include "platform/services/Installed.h"

namespace pawpath {

struct InstalledGraphics {
    sdl::Display* display = nullptr;
    sdl::Resources* resources = nullptr;
    sdl::Canvas* canvas = nullptr;
};

class Graphics {
public:
    Graphics() = delete;

    // Any may be null. All must outlive their installation. Main thread only.
    static void Install(sdl::Display* display, sdl::Resources* resources, sdl::Canvas* canvas);
    static void Uninstall() { Install(nullptr, nullptr, nullptr); }

    static sdl::Display* Display();
    static sdl::Resources* Resources();
    static sdl::Canvas* Canvas();
};

// Installs a display, resources and canvas while alive, then puts the previous ones back.
class ScopedGraphics {
public:
    ScopedGraphics(sdl::Display* display, sdl::Resources* resources, sdl::Canvas* canvas);

private:
    ScopedInstall<InstalledGraphics> install_;
};

}  // namespace pawpath
