#include "platform/render/Graphics.h"

namespace pawpath {
namespace {

struct Installed {
    sdl::Display* display = nullptr;
    sdl::Resources* resources = nullptr;
    sdl::Canvas* canvas = nullptr;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

void Graphics::Install(sdl::Display* display, sdl::Resources* resources, sdl::Canvas* canvas) {
    Current() = {display, resources, canvas};
}

sdl::Display* Graphics::Display() { return Current().display; }
sdl::Resources* Graphics::Resources() { return Current().resources; }
sdl::Canvas* Graphics::Canvas() { return Current().canvas; }

ScopedGraphics::ScopedGraphics(sdl::Display* display, sdl::Resources* resources, sdl::Canvas* canvas)
    : display_(Graphics::Display()), resources_(Graphics::Resources()), canvas_(Graphics::Canvas()) {
    Graphics::Install(display, resources, canvas);
}

ScopedGraphics::~ScopedGraphics() { Graphics::Install(display_, resources_, canvas_); }

}  // namespace pawpath
