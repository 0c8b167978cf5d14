/*
 * Install replaces all three pointers as one InstalledGraphics value, so a null argument clears
 * that pointer instead of keeping the earlier one.
 */
#include "platform/render/Graphics.h"

namespace pawpath {

void Graphics::Install(sdl::Display* display, sdl::Resources* resources, sdl::Canvas* canvas) {
    Installed<InstalledGraphics>::Current() = {display, resources, canvas};
}

sdl::Display* Graphics::Display() { return Installed<InstalledGraphics>::Current().display; }
sdl::Resources* Graphics::Resources() { return Installed<InstalledGraphics>::Current().resources; }
sdl::Canvas* Graphics::Canvas() { return Installed<InstalledGraphics>::Current().canvas; }

// ScopedGraphics has no destructor of its own: putting the previous graphics back rests on
// install_.
ScopedGraphics::ScopedGraphics(sdl::Display* display, sdl::Resources* resources, sdl::Canvas* canvas)
    : install_({display, resources, canvas}) {}

}  // namespace pawpath
