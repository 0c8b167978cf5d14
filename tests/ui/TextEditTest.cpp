#include <gtest/gtest.h>

#include "platform/text/SymbolCodes.h"
#include "platform/ui/TextEdit.h"

namespace pawpath {
namespace {

TEST(StripSymbols, RemovesColourCodesAndStyleTagsAndKeepsEverythingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain text", "plain text"},
        {"[ff0000]red[-] text", "red text"},
        {"[FF0000]upper[-]", "upper"},
        {"[ff000080]with alpha", "with alpha"},
        {"[b]bold[/b] [i]it[/i] [u]u[/u] [s]s[/s]", "bold it u s"},
        {"H[sub]2[/sub]O x[sup]2[/sup]", "H2O x2"},
        {"[B]Bold[/B] [SUB]x[/SUB]", "Bold x"},
        {"[url=https://example.org]link[/url]", "link"},
        {"[c]tinted[/c]", "tinted"},
        {"[[b]b]", ""},  // a tag assembled from the pieces around another is stripped too
        {"[[[[b]b]b]b]x", "x"},
        {"[url=[b]x]y", "y"},  // a code never holds a bracket: the inner one goes first
        {"[[b]", "["},
        {"[ff00]short colour[fg0000]", "[ff00]short colour[fg0000]"},
        {"[hello] [ b] [/x] [", "[hello] [ b] [/x] ["},
        {"a]b[c", "a]b[c"},
        {"[-][-]", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StripSymbols(in), out) << in;
}

TEST(KeepCharacters, KeepsWholeCharactersTheTestAcceptsAndDropsMalformedBytes) {
    // Keeps everything below U+0800: one- and two-byte characters.
    const auto narrow = [](char32_t c, const void*) { return c < 0x800; };
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Mika", "Mika"},
        {"Mi\xC3\xA9", "Mi\xC3\xA9"},                        // é, two bytes
        {"a\xE2\x82\xAC" "b", "ab"},                          // the euro sign, three bytes
        {"\xF0\x9F\x90\xBE" "cat\xF0\x9F\x90\xBE", "cat"},  // a paw print, four bytes
        {"x\xC3", "x"},                                         // cut short
        {"\x80y\xFF", "y"},                                    // stray bytes
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KeepCharacters(c.typed, narrow, nullptr), c.kept) << c.typed;
}

TEST(TextEdit, TypingAtTheCaretStripsCodesAndDropsControlCharacters) {
    TextEdit edit;
    EXPECT_TRUE(TypeText(edit, "ab"));
    edit.caret = 1;
    EXPECT_TRUE(TypeText(edit, "[ff0000]X\n\t"));
    EXPECT_EQ(edit.text, "aXb");
    EXPECT_EQ(edit.caret, 2u);
    EXPECT_FALSE(TypeText(edit, "\x01"));
    // A code completed by the last keystroke goes as a whole.
    edit.caret = edit.text.size();
    for (const char* key : {"[", "b", "]"}) TypeText(edit, key);
    EXPECT_EQ(edit.text, "aXb");
    EXPECT_EQ(edit.caret, 3u);
    // A code that the text after the caret closes goes with what was typed; the caret stays on a
    // character boundary where the typed text ended.
    SetEditText(edit, "]a\xC3\xA9");  // ]aé
    edit.caret = 0;
    EXPECT_TRUE(TypeText(edit, "[-"));
    EXPECT_EQ(edit.text, "a\xC3\xA9");
    EXPECT_EQ(edit.caret, 0u);
}

// After select-all, each key does what a player expects of a selected text.
TEST(TextEdit, ASelectionIsReplacedByTypingRemovedByDeletingAndEndedByTheArrows) {
    struct Case {
        const char* what;
        sdl::EditKey key;     // None: type `typed` instead
        const char* typed;
        const char* text;
        std::size_t caret;
        bool changed;
    };
    const Case cases[] = {
        {"typing replaces it", sdl::EditKey::None, "Mia", "Mia", 3, true},
        {"backspace removes it", sdl::EditKey::Backspace, nullptr, "", 0, true},
        {"delete removes it", sdl::EditKey::Delete, nullptr, "", 0, true},
        {"left goes to its start", sdl::EditKey::Left, nullptr, "Unknown", 0, false},
        {"right goes to its end", sdl::EditKey::Right, nullptr, "Unknown", 7, false},
        {"home", sdl::EditKey::Home, nullptr, "Unknown", 0, false},
        {"end", sdl::EditKey::End, nullptr, "Unknown", 7, false},
        {"only codes typed leave it", sdl::EditKey::None, "\x01", "Unknown", 7, false},
    };
    for (const Case& c : cases) {
        TextEdit edit;
        SetEditText(edit, "Unknown");
        SelectAll(edit);
        ASSERT_TRUE(edit.HasSelection());
        const bool changed = c.key == sdl::EditKey::None ? TypeText(edit, c.typed) : ApplyEditKey(edit, c.key);
        EXPECT_EQ(edit.text, c.text) << c.what;
        EXPECT_EQ(edit.caret, c.caret) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
        if (c.changed || c.key != sdl::EditKey::None) {
            EXPECT_FALSE(edit.HasSelection()) << c.what;
        }
    }
}

TEST(TextEdit, AFullTextTakesNoMoreButASelectionMakesRoom) {
    TextEdit edit;
    edit.characterLimit = 4;
    SetEditText(edit, "abcd");
    EXPECT_TRUE(edit.Full());
    EXPECT_FALSE(TypeText(edit, "e"));
    EXPECT_EQ(edit.text, "abcd");
    SelectAll(edit);
    EXPECT_TRUE(TypeText(edit, "wxyz!"));  // the selection goes first; typing stops at the limit
    EXPECT_EQ(edit.text, "wxyz");
    EXPECT_FALSE(ApplyEditKey(edit, sdl::EditKey::SelectAll));
    EXPECT_TRUE(edit.HasSelection());
}

TEST(TextEdit, CaretMovesAndDeletesStepOverWholeCharacters) {
    TextEdit edit;
    SetEditText(edit, "a\xE2\x82\xAC" "b");  // a € b: the euro sign is three bytes
    EXPECT_EQ(CountCharacters(edit.text), 3u);
    EXPECT_EQ(edit.caret, 5u);
    ApplyEditKey(edit, sdl::EditKey::Left);
    ApplyEditKey(edit, sdl::EditKey::Left);
    EXPECT_EQ(edit.caret, 1u);
    EXPECT_TRUE(ApplyEditKey(edit, sdl::EditKey::Delete));
    EXPECT_EQ(edit.text, "ab");
    EXPECT_FALSE(ApplyEditKey(edit, sdl::EditKey::Enter));
    ApplyEditKey(edit, sdl::EditKey::Home);
    EXPECT_FALSE(ApplyEditKey(edit, sdl::EditKey::Backspace));
    ApplyEditKey(edit, sdl::EditKey::End);
    EXPECT_FALSE(ApplyEditKey(edit, sdl::EditKey::Delete));
    edit.caret = 99;  // a caret left past the end is brought back
    EXPECT_TRUE(ApplyEditKey(edit, sdl::EditKey::Backspace));
    EXPECT_EQ(edit.text, "a");
}

}  // namespace
}  // namespace pawpath
