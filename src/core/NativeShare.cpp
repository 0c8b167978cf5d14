#include "core/NativeShare.h"

#include <utility>

#include "platform/sdl/Clipboard.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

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

bool NativeShare::ShareText(const std::string& text) {
    const bool taken = sdl::SetClipboardText(text);
    Log::Info(std::string(taken ? "Shared on the clipboard: " : "Nothing took the shared text: ") + text);
    return taken;
}

void NativeShare::SetPresenter(Presenter presenter) { Chosen() = std::move(presenter); }

}  // namespace pawpath
