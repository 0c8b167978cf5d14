#pragma once
// The text of an input field as it is edited: pure functions over the text and the caret, so
// they are tested without a screen. Text is UTF-8; the caret is a byte offset that always sits
// between whole characters, and the character limit counts characters, not bytes.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/sdl/Input.h"
#include "platform/text/SymbolCodes.h"

namespace pawpath {

struct TextEdit {
    std::string text;
    std::size_t caret = 0;  // byte offset
    int characterLimit = 0;  // 0: no limit
};

// Types `typed` at the caret: control characters are dropped, symbol codes stripped, and what
// would pass the limit is cut off. True when the text changed.
bool TypeText(TextEdit& edit, std::string_view typed);
// Backspace, Delete, Left, Right, Home, End; true when the text changed (caret moves are not
// changes). Enter is not an edit and returns false.
bool ApplyEditKey(TextEdit& edit, sdl::EditKey key);
// Replaces the whole text (stripped and cut to the limit), the caret at the end.
void SetEditText(TextEdit& edit, std::string_view text);

}  // namespace pawpath
