/*
 * Checks CheckRoomName against a table of names and the exact error text each should give,
 * covering length, control characters, symbol codes and UTF-8 validity.
 */
#include <gtest/gtest.h>

#include "net/RoomName.h"

namespace pawpath::net {
namespace {

TEST(RoomName, AcceptsWhatTheTitleCanProduceAndNamesWhatIsWrongOtherwise) {
    struct Case {
        std::string name;
        std::string error;
    };
    // Length counts characters, not bytes: 20 letters pass and 21 fail, yet seven three-byte
    // characters pass with 21 bytes. The name with a NUL is built with an explicit length of 5,
    // because a plain literal would end at the NUL and test only its first three letters.
    const Case cases[] = {
        {"cats", ""},
        {"Room 7 [x]", ""},                               // brackets that are no symbol code stay
        {"\xC3\xA9t\xC3\xA9 \xE7\x8C\xAB", ""},           // UTF-8 letters
        {std::string(20, 'a'), ""},
        {std::string(20, 'a') + "b", "room name is too long"},
        {"", "room name is empty"},
        {"\xE7\x8C\xAB\xE7\x8C\xAB\xE7\x8C\xAB\xE7\x8C\xAB\xE7\x8C\xAB\xE7\x8C\xAB\xE7\x8C\xAB", ""},  // 7 chars, 21 bytes
        {"tab\there", "room name has a control character"},
        {std::string("nul\0x", 5), "room name has a control character"},
        {"del\x7F", "room name has a control character"},
        {"[ff0000]red", "room name has a symbol code"},
        {"[B]bold", "room name has a symbol code"},
        {"bad\xC3", "room name is not valid UTF-8"},
        {"\xC0\xAF", "room name is not valid UTF-8"},     // overlong '/'
        {"\xED\xA0\x80", "room name is not valid UTF-8"}, // surrogate
        {std::string(81, 'a'), "room name is too long"},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckRoomName(c.name), c.error) << c.name;
}

}  // namespace
}  // namespace pawpath::net
