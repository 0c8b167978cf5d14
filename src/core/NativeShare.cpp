/*
 * Routes message boxes through one presenter slot, looked up at each call so that a change takes
 * effect with the next box, and hands shared text to the SDL layer, logging the outcome.
 */
#include "core/NativeShare.h"

#include <utility>

#include "platform/sdl/Clipboard.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

// The function-local static is built on first use, so a presenter can be set during another file's
// static initialisation.
NativeShare::Presenter& Chosen() {
    static NativeShare::Presenter presenter;
    return presenter;
}

void ShowInGame(const std::string& title, const std::string& content) {
    Log::Info("Message box \"" + title + "\": " + content + " [OK]");
}

}  // namespace

void NativeShare::MessageBox(const std::string& title, const std::string& content) {
    if (Chosen()) {
        Chosen()(title, content);
    } else {
        ShowInGame(title, content);
    }
}

NativeShare::Shared NativeShare::ShareText(const std::string& text) {
    const sdl::Shared way = sdl::ShareText(text);
    // Any platform result other than Sheet or Clipboard becomes Nothing.
    const Shared shared = way == sdl::Shared::Sheet       ? Shared::Sheet
                          : way == sdl::Shared::Clipboard ? Shared::Clipboard
                                                          : Shared::Nothing;
    const char* where = shared == Shared::Sheet       ? "Shared through the share sheet: "
                        : shared == Shared::Clipboard ? "Shared on the clipboard: "
                                                      : "Nothing took the shared text: ";
    Log::Info(where + text);
    return shared;
}

void NativeShare::SetPresenter(Presenter presenter) { Chosen() = std::move(presenter); }

}  // namespace pawpath
