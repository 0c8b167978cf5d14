/*
 * Checks how a room name gains a hyphen and four digits, how logs mask those digits, and how a
 * name splits back into word and secret. Each table row goes through WithRoomSecret, and its
 * result must then pass CheckRoomName and be masked by RoomNameForLog.
 */
#include <gtest/gtest.h>

#include "net/RoomName.h"
#include "net/RoomSecret.h"

namespace pawpath::net {
namespace {

TEST(RoomSecret, AChosenWordGetsFourDigitsThatFitTheNameRuleAndLogsHideThem) {
    struct Case {
        std::string name;
        std::uint32_t random;
        std::string shared;  // the name the friends share
        std::string logged;
    };
    // The digits are the last four of the random number, padded with zeros: 123456789 gives 6789
    // and 7 gives 0007. Twenty characters are cut to 15, leaving five for the hyphen and digits.
    const Case cases[] = {
        {"cats", 4821, "cats-4821", "cats-****"},
        {"cats", 7, "cats-0007", "cats-****"},
        {"cats", 123456789, "cats-6789", "cats-****"},
        {"cats-4821", 1111, "cats-4821", "cats-****"},                    // a friend's name stays
        {"cats-482", 5, "cats-482-0005", "cats-482-****"},                // three digits are no secret
        {"-4821", 5, "-4821-0005", "-4821-****"},                        // nor digits alone
        {std::string(20, 'a'), 1, std::string(15, 'a') + "-0001", std::string(15, 'a') + "-****"},
        {"\xE7\x8C\xAB" + std::string(19, 'b'), 2, "\xE7\x8C\xAB" + std::string(14, 'b') + "-0002",
         "\xE7\x8C\xAB" + std::string(14, 'b') + "-****"},               // cut by characters, not bytes
    };
    for (const Case& c : cases) {
        const std::string shared = WithRoomSecret(c.name, c.random);
        EXPECT_EQ(shared, c.shared) << c.name;
        EXPECT_EQ(CheckRoomName(shared), "") << shared;
        EXPECT_EQ(RoomNameForLog(shared), c.logged) << shared;
    }
    EXPECT_EQ(RoomNameForLog("cats"), "cats");
    EXPECT_EQ(SplitRoomSecret("den 42-0815").word, "den 42");
    EXPECT_EQ(SplitRoomSecret("den 42-0815").secret, "0815");
    EXPECT_EQ(SplitRoomSecret("den-08a5").secret, "");
}

}  // namespace
}  // namespace pawpath::net
