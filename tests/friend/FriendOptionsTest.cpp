/*
 * Feeds ParseOptions argument lists for --room and --relay and checks what comes back: the stored
 * text for good input, the exact error for bad. Refused inputs sit in tables that pair them with
 * the whole message, so a change of wording fails here even when the input is still refused.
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
    // The last row gives the flag with no value after it, which is a different error from the
    // empty value in the first row.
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

// The browser build's relay is a WebSocket URL (a page passes ?relay=... on).
TEST(FriendOptions, ARelayMayBeAWebSocketUrl) {
    // A wss address may leave out the port, while the ws address without one is refused in the
    // table below.
    for (const std::string good : {"ws://127.0.0.1:7778", "wss://relay.example.org", "wss://relay.example.org:8443/battle"})
        EXPECT_TRUE(ParseOptions({"--relay", good}).ok()) << good;
    const std::pair<std::string, std::string> bad[] = {
        {"ws://127.0.0.1", "--relay: relay address \"ws://127.0.0.1\": address \"127.0.0.1\" has no port (expected HOST:PORT)"},
        {"wss://bad host:1", "--relay: relay address \"wss://bad host:1\": host \"bad host\" is not a host name or IPv4 address"},
        {"wss://a.org/x?y=<script>", "--relay: relay address \"wss://a.org/x?y=<script>\" has a path of other than plain characters"},
        {"wss://:443", "--relay: relay address \"wss://:443\": host \"\" is not a host name or IPv4 address"},
    };
    for (const auto& [url, error] : bad) EXPECT_EQ(ParseOptions({"--relay", url}).error, error) << url;
}

}  // namespace
}  // namespace pawpath
