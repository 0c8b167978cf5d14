// Outside text on a terminal or in the log: control characters, C1 controls and bytes that are
// not UTF-8 are escaped; printable text, UTF-8 included, is left as it is.
#include "platform/services/ShownText.h"

#include <gtest/gtest.h>

#include "platform/services/Log.h"

namespace pawpath {
namespace {

TEST(ShownText, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text, 100%", "plain text, 100%"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"two\nlines\r", "two\\x0alines\\x0d"},
        {"tab\tdel\x7f", "tab\\x09del\\x7f"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"caf\xc3\xa9 \xf0\x9f\x90\xbe", "caf\xc3\xa9 \xf0\x9f\x90\xbe"},  // UTF-8 stays
        {"csi \xc2\x9b" "31m", "csi \\u009b31m"},                          // a C1 control
        {"lone \x9b and cut \xc3", "lone \\x9b and cut \\xc3"},
        {"overlong \xc0\xaf, surrogate \xed\xa0\x80", "overlong \\xc0\\xaf, surrogate \\xed\\xa0\\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownText(c.in), c.out) << c.in;
    EXPECT_EQ(ShownLines("one\ntwo\x1b[K"), "one\ntwo\\x1b[K");
}

TEST(ShownText, NoLogLineCarriesAControlCharacterButTheLineBreak) {
    Log::SetEchoToStderr(false);
    Log::Capture log;
    Log::Error("field \x1b[2Jname\r");
    Log::Info("first\nsecond");
    Log::SetEchoToStderr(true);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "field \\x1b[2Jname\\x0d");
    EXPECT_EQ(log.Lines()[1].text, "first\nsecond");
}

}  // namespace
}  // namespace pawpath
