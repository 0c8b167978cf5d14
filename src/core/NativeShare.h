#pragma once
// Native dialogs: a message with a title and one "OK" button that only closes it, shown without
// waiting (the game goes on behind it), and a store review prompt that opens nothing.
#include <functional>
#include <string>

namespace pawpath {

class NativeShare {
public:
    NativeShare() = delete;

    // Shows the message box and returns at once.
    static void MessageBox(const std::string& title, const std::string& content);
    static void ShowReviewPopup() {}
    // Where a shared text went.
    enum class Shared { Nothing, Sheet, Clipboard };
    // Shares a short text: in the browser through the system's share sheet where there is one,
    // else on the clipboard, where the player can paste it. Nothing when no system took it
    // (without a window nothing does).
    static Shared ShareText(const std::string& text);

    // Where message boxes go: the app sets the UI toolkit's in-game box. Without a presenter
    // (null), each message is one log line instead. Tests record the calls.
    using Presenter = std::function<void(const std::string& title, const std::string& content)>;
    static void SetPresenter(Presenter presenter);
};

}  // namespace pawpath
