#include "platform/sdl/Clipboard.h"

#include <SDL.h>

namespace pawpath::sdl {
namespace {

std::string& Last() {
    static std::string text;
    return text;
}

}  // namespace

bool SetClipboardText(const std::string& text) {
    Last() = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

const std::string& LastClipboardText() { return Last(); }

}  // namespace pawpath::sdl
