/*
 * Checks that ParseOptions keeps a good room name and relay address as given and answers each bad
 * one with an exact error line.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace pawpath {
namespace {

TEST(FriendOptions, RoomAndRelayAreCheckedAsTheRelayChecksThem) {
    const ParseResult ok = ParseOptions({"--scene", "GameScene", "--room", "Cat Cafe", "--relay", "example.org:7777"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.options.room, "Cat Cafe");
    EXPECT_EQ(ok.options.relay, "example.org:7777");
    // Arguments beside the whole error text, so a reworded message has to change here too. The
    // last row is an option with no value after it.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--room", ""}, "--room: room name is empty"},
        {{"--room", std::string(21, 'x')}, "--room: room name is too long"},
        {{"--room", "[b]x"}, "--room: room name has a symbol code"},
        {{"--relay", "localhost"}, "--relay: address \"localhost\" has no port (expected HOST:PORT)"},
        {{"--relay", "1.2.3.4:0"}, "--relay: port \"0\" is not a number in 1..65535"},
        {{"--room"}, "--room needs a room name"},
    };
    for (const auto& [args, error] : bad) EXPECT_EQ(ParseOptions(args).error, error);
}

}  // namespace
}  // namespace pawpath
