#include <gtest/gtest.h>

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
