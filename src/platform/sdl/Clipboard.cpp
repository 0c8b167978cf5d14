/*
 * Keeps the latest text in one static string before handing it to SDL's clipboard or, in a web
 * build, to the browser, so it can still be read back when neither takes it.
 */
#include "platform/sdl/Clipboard.h"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include "platform/web/Share.h"
#endif

namespace pawpath::sdl {
namespace {

std::string& Last() {
    static std::string text;
    return text;
}

}  // namespace

bool SetClipboardText(const std::string& text) {
    Last() = text;
    // SDL's clipboard needs the video subsystem; without it the text is already kept and the
    // answer is false.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

Shared ShareText(const std::string& text) {
#if defined(__EMSCRIPTEN__)
    Last() = text;
    switch (web::ShareOrCopy(text)) {
        case web::ShareWay::Sheet: return Shared::Sheet;
        case web::ShareWay::Clipboard: return Shared::Clipboard;
        case web::ShareWay::Nothing: return Shared::Nothing;
    }
    return Shared::Nothing;
#else
    return SetClipboardText(text) ? Shared::Clipboard : Shared::Nothing;
#endif
}

const std::string& LastClipboardText() { return Last(); }

}  // namespace pawpath::sdl
