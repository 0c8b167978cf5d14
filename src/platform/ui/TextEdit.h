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
    // The selected bytes, [selectFrom, selectTo); none when they are equal.
    std::size_t selectFrom = 0, selectTo = 0;

    bool HasSelection() const { return selectFrom < selectTo; }
    bool Full() const;  // at the character limit: typing adds nothing
};

// Types `typed` at the caret, in place of the selection when there is one: control characters
// are dropped, symbol codes stripped, and typing stops at the limit (what would pass it is not
// taken). True when the text changed.
bool TypeText(TextEdit& edit, std::string_view typed);
// Backspace, Delete, Left, Right, Home, End, SelectAll; true when the text changed (caret moves
// and selecting are not changes). With a selection, Backspace and Delete remove it, and the
// arrows end it at its start or end. Enter is not an edit and returns false.
bool ApplyEditKey(TextEdit& edit, sdl::EditKey key);
// Selects the whole text, the caret at its end.
void SelectAll(TextEdit& edit);
// Replaces the whole text (stripped and cut to the limit), the caret at the end.
void SetEditText(TextEdit& edit, std::string_view text);

}  // namespace pawpath
