#include "screens/TypedName.h"

#include "platform/ui/TextEdit.h"

namespace pawpath {

std::string TypedName::Clean(std::string_view typed, int maxCharacters) {
    TextEdit edit;
    edit.characterLimit = maxCharacters;
    SetEditText(edit, typed);  // the input field's own stripping and cut
    return edit.text;
}

}  // namespace pawpath
