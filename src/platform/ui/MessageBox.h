#pragma once
// An in-game message box: a title, a text and one "OK" button over everything else, dimming the
// screen behind it. Show returns at once and the game keeps running (its frames, routines and
// tweens go on); presses on the box or the dimmed screen go to the box. OK closes it. Boxes
// survive scene loads; a second box opens over the first.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Handler.h"

namespace pawpath {

class Button;
class Label;

class MessageBox : public Component {
public:
    static constexpr int kBaseDepth = 100000;  // over every screen's widgets
    static constexpr std::string_view kPanelPicture = "UI/Popup_Panel_9";
    static constexpr std::string_view kDimPicture = "UI/Dim";
    static constexpr std::string_view kOkPicture = "Buttons/Btn_OK";

    static MessageBox& Show(const std::string& title, const std::string& text);
    // Boxes open now.
    static int OpenCount();

    Ref<Label> titleLabel;
    Ref<Label> textLabel;
    Ref<Button> okButton;
    Handler<> onClosed;

    // What OK does: the box goes (at the end of the frame) and onClosed is called.
    void Close();
    bool IsClosing() const { return closing_; }

    void RemapRefs(const CloneMap& map) override;

private:
    bool closing_ = false;
};

}  // namespace pawpath
