/*
 * Edits UTF-8 text held in a TextEdit, stepping over whole characters by skipping continuation
 * bytes. Typed text loses its control bytes, replaces the selection, is stripped of symbol codes
 * together with its surroundings and is then cut to the limit. Keys deal with a selection first
 * and otherwise act at the caret. The fields are public and may go stale, so offsets are clamped
 * to the text's size before they index it.
 */
#include "platform/ui/TextEdit.h"

#include <algorithm>

namespace pawpath {
namespace {

// The top two bits of a continuation byte are 10: in "é" (C3 A9), A9 masks to 80 and matches,
// while C3 masks to C0 and starts the character.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t PreviousBoundary(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    // In "aé" (61 C3 A9), starting from 3 lands on A9 at 2, then steps back to C3 at 1.
    std::size_t i = at - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i]))) --i;
    return i;
}

std::size_t NextBoundary(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    std::size_t i = at + 1;
    while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The longest start of `text` with at most `characters` characters.
std::string_view TakeCharacters(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    // The end moves by a whole character each round, so the cut cannot split one; a shorter text
    // ends the loop early.
    for (std::size_t n = 0; n < characters && end < text.size(); ++n) end = NextBoundary(text, end);
    return text.substr(0, end);
}

// Newlines and tabs go too. The cast matters where char is signed: bytes of multi-byte characters
// would be negative there and fail the 0x20 test.
std::string WithoutControls(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out.push_back(c);
    return out;
}

}  // namespace

namespace {

void ClearSelection(TextEdit& edit) { edit.selectFrom = edit.selectTo = 0; }

// Removes the selected bytes and leaves the caret where they were.
void EraseSelection(TextEdit& edit) {
    // Callers check HasSelection first, so from stays at or below to after clamping and the
    // subtraction cannot wrap round.
    const std::size_t from = std::min(edit.selectFrom, edit.text.size());
    const std::size_t to = std::min(edit.selectTo, edit.text.size());
    edit.text.erase(from, to - from);
    edit.caret = from;
    ClearSelection(edit);
}

}  // namespace

bool TextEdit::Full() const {
    return characterLimit > 0 && CountCharacters(text) >= static_cast<std::size_t>(characterLimit);
}

void SelectAll(TextEdit& edit) {
    edit.selectFrom = 0;
    edit.selectTo = edit.text.size();
    edit.caret = edit.text.size();
}

bool TypeText(TextEdit& edit, std::string_view typed) {
    const std::string clean = WithoutControls(typed);
    // Input made only of control characters leaves even the selection as it was.
    if (clean.empty()) return false;
    // Copied before the selection is erased, so typing the same text over a selection reports no
    // change.
    const std::string old = edit.text;
    if (edit.HasSelection()) EraseSelection(edit);
    ClearSelection(edit);
    edit.caret = std::min(edit.caret, edit.text.size());
    const std::string before = edit.text.substr(0, edit.caret);
    const std::string after = edit.text.substr(edit.caret);
    // Stripped twice because a code can be completed at either seam: by the old text before the
    // caret with the typed text, or by the typed text with what follows.
    std::string head = StripSymbols(before + clean);
    std::string whole = StripSymbols(head + after);
    if (edit.characterLimit > 0) {
        const auto limit = static_cast<std::size_t>(edit.characterLimit);
        const std::size_t kept = CountCharacters(whole);
        if (kept > limit) {
            // Cut what was typed, not what was there.
            const std::size_t room = limit > CountCharacters(after) ? limit - CountCharacters(after) : 0;
            // With a limit of 5 and "xy" after the caret, room is 3, so a head of "abcd" becomes
            // "abc" and the whole "abcxy".
            head = std::string(TakeCharacters(head, room));
            whole = head + after;
            // Reached when the text after the caret is by itself over the limit: room is then 0
            // and that text has to be cut as well.
            if (CountCharacters(whole) > limit) whole = std::string(TakeCharacters(whole, limit));
        }
    }
    const bool changed = whole != old;
    // A code closed by the text after the caret takes the end of what was typed with it: the
    // caret stays where the typed text now ends, on a character boundary.
    std::size_t caret = static_cast<std::size_t>(
        std::mismatch(head.begin(), head.end(), whole.begin(), whole.end()).first - head.begin());
    while (caret > 0 && caret < whole.size() && IsContinuation(static_cast<unsigned char>(whole[caret]))) --caret;
    edit.text = std::move(whole);
    edit.caret = caret;
    return changed;
}

bool ApplyEditKey(TextEdit& edit, sdl::EditKey key) {
    std::size_t& caret = edit.caret;
    caret = std::min(caret, edit.text.size());
    if (edit.HasSelection()) {
        const std::size_t from = std::min(edit.selectFrom, edit.text.size());
        const std::size_t to = std::min(edit.selectTo, edit.text.size());
        switch (key) {
            case sdl::EditKey::Backspace:
            // False when the selection lay wholly past the end of the text and clamped to nothing.
            case sdl::EditKey::Delete: EraseSelection(edit); return from < to;
            case sdl::EditKey::Left: caret = from; ClearSelection(edit); return false;
            case sdl::EditKey::Right: caret = to; ClearSelection(edit); return false;
            case sdl::EditKey::Home:
            // Home and End only drop the selection here; the second switch then moves the caret.
            case sdl::EditKey::End: ClearSelection(edit); break;
            default: break;
        }
    }
    switch (key) {
        case sdl::EditKey::SelectAll: SelectAll(edit); return false;
        case sdl::EditKey::Backspace: {
            if (caret == 0) return false;
            const std::size_t from = PreviousBoundary(edit.text, caret);
            edit.text.erase(from, caret - from);
            caret = from;
            return true;
        }
        case sdl::EditKey::Delete: {
            if (caret >= edit.text.size()) return false;
            edit.text.erase(caret, NextBoundary(edit.text, caret) - caret);
            return true;
        }
        case sdl::EditKey::Left: caret = PreviousBoundary(edit.text, caret); return false;
        case sdl::EditKey::Right: caret = NextBoundary(edit.text, caret); return false;
        case sdl::EditKey::Home: caret = 0; return false;
        case sdl::EditKey::End: caret = edit.text.size(); return false;
        default: return false;
    }
}

void SetEditText(TextEdit& edit, std::string_view text) {
    std::string clean = StripSymbols(text);
    // The cut comes after stripping, so symbol codes do not use up the limit.
    if (edit.characterLimit > 0) clean = std::string(TakeCharacters(clean, static_cast<std::size_t>(edit.characterLimit)));
    edit.text = std::move(clean);
    edit.caret = edit.text.size();
    ClearSelection(edit);
}

}  // namespace pawpath
