/*
 * Pins the battle message format from both sides: what Encode writes and what Decode accepts or
 * refuses. EveryKind supplies valid messages to the round-trip test and to the random damage test,
 * while the table of malformed messages patches encoded bytes at fixed offsets. Those offsets
 * follow the layout that the wire format test spells out, so a change of layout means updating
 * both. Error texts are compared in full.
 */
#include <gtest/gtest.h>

#include <random>

#include "net/BattleMessage.h"

namespace pawpath::net {
namespace {

// A new message kind has to be added here to be covered by the round-trip and damage tests. Values
// sit at the edges where that matters: cell coordinate 31, the highest sequence number, an empty
// name, and Start both with and without its board and name fields. Sequence numbers repeat freely
// because each message is encoded and decoded alone.
std::vector<Message> EveryKind() {
    return {
        {1, Hello{"cats"}},
        {2, RoomAssigned{true}},
        {3, RoomAssigned{false}},
        {4, RoomFull{}},
        {5, Refused{RefuseReason::ServerFull}},
        {5, Refused{RefuseReason::TooMany}},
        {12, KeepAlive{}},
        {6, PeerJoined{}},
        {7, PeerLeft{LeftReason::ConnectionLost}},
        {8, Start{0xDEADBEEF, 341, false, 20000, 0, ""}},
        {8, Start{0xDEADBEEF, 4, true, 20000, 3, "L\u00e9o"}},
        {8, Start{1, 4, true, 20000, 3, ""}},
        {12, Name{"Mia"}},
        {12, Name{""}},
        {9, Move{12, {0, 31}, {31, 0}}},
        {10, TurnTime{12, 19500, true}},
        {11, Chat{4}},
        {0xFFFFFFFF, Leave{LeaveReason::Background}},
    };
}

TEST(BattleMessage, EveryKindSurvivesTheRoundTrip) {
    for (const Message& m : EveryKind()) {
        const auto bytes = Encode(m);
        ASSERT_LE(bytes.size(), kMaxMessageBytes);
        const Decoded d = Decode(bytes);
        ASSERT_TRUE(d.ok()) << TypeName(TypeOf(m.payload)) << ": " << d.detail;
        EXPECT_EQ(d.message, m) << TypeName(TypeOf(m.payload));
    }
}

TEST(BattleMessage, TheWireFormatIsLittleEndianWithAVersionedHeader) {
    // The header takes six bytes: version, type, then the sequence number with its low byte first,
    // so 0x01020304 becomes 04 03 02 01. The turn follows in bytes 6 and 7, and the four cell
    // coordinates take one byte each from byte 8.
    const auto bytes = Encode({0x01020304, Move{0x0A0B, {1, 2}, {3, 4}}});
    const std::vector<std::uint8_t> expected = {kProtocolVersion, 17, 0x04, 0x03, 0x02, 0x01, 0x0B, 0x0A, 1, 2, 3, 4};
    EXPECT_EQ(bytes, expected);
}

TEST(BattleMessage, MalformedMessagesAreRefusedWithTheReason) {
    // Takes the bytes by value, so patching one case leaves the shared message intact for the
    // next.
    auto with = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    const auto move = Encode({5, Move{3, {1, 1}, {2, 2}}});
    const auto start = Encode({1, Start{7, 1, true, 20000, 0, ""}});
    auto hello = Encode({1, Hello{"cats"}});
    auto longer = move;
    longer.push_back(0);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        DecodeError error;
        std::string detail;
    };
    // Many rows build their bad message with Encode, so they rely on it writing invalid values as
    // given and leaving the refusal to Decode. The patched rows count from the six-byte header:
    // byte 8 of the Move is the first cell's first coordinate, byte 12 of the Start is its flag,
    // and byte 6 of the Hello is the length of "cats", where 5 reaches one byte past the end. The
    // last row sets board 1 to 0 at byte 17, giving a long form of a message that has a shorter
    // one.
    const Case cases[] = {
        {"empty", {}, DecodeError::TooShort, "message of 0 bytes is shorter than a header"},
        {"header cut", {kProtocolVersion, 17, 1}, DecodeError::TooShort, "message of 3 bytes is shorter than a header"},
        {"fields cut", {move.begin(), move.end() - 1}, DecodeError::TooShort, "Move: message is cut short"},
        {"a byte too many", longer, DecodeError::TooLong, "Move: 1 bytes too many"},
        {"oversized", std::vector<std::uint8_t>(kMaxMessageBytes + 1, 1), DecodeError::TooLong,
         "message of 129 bytes is over the limit of 128"},
        {"other version", with(move, 0, 2), DecodeError::Version, "protocol version 2, expected 1"},
        {"unknown type", with(move, 1, 99), DecodeError::UnknownType, "message type 99 is unknown"},
        {"sequence 0", Encode({0, Chat{1}}), DecodeError::BadSequence, "sequence number 0"},
        {"turn 0", Encode({5, Move{0, {1, 1}, {2, 2}}}), DecodeError::BadField,
         "Move: turn 0 does not exist (turns count from 1)"},
        {"cell off any board", with(move, 8, 32), DecodeError::BadField,
         "Move: first cell (32, 1) is outside any board"},
        {"same cell twice", Encode({5, Move{3, {4, 4}, {4, 4}}}), DecodeError::BadField,
         "Move: the two cells are the same"},
        {"flag not 0 or 1", with(start, 12, 2), DecodeError::BadField, "Start: first-move flag must be 0 or 1, not 2"},
        {"turn time too short", Encode({1, Start{7, 1, true, 999, 0, ""}}), DecodeError::BadField,
         "Start: turn time 999 ms is outside 1000..600000"},
        {"chat icon 5", Encode({1, Chat{5}}), DecodeError::BadField, "Chat: chat icon 5 is not 1..4"},
        {"chat icon 0", Encode({1, Chat{0}}), DecodeError::BadField, "Chat: chat icon 0 is not 1..4"},
        {"report over an hour", Encode({1, TurnTime{1, 3600001, false}}), DecodeError::BadField,
         "TurnTime: turn time 3600001 ms is more than an hour"},
        {"unknown leave reason", Encode({1, Leave{static_cast<LeaveReason>(9)}}), DecodeError::BadField,
         "Leave: leave reason 9 is unknown"},
        {"empty room name", Encode({1, Hello{""}}), DecodeError::BadField, "Hello: room name is empty"},
        {"room name with a symbol code", Encode({1, Hello{"[b]x"}}), DecodeError::BadField,
         "Hello: room name has a symbol code"},
        {"room length past the end", with(hello, 6, 40), DecodeError::TooShort, "Hello: message is cut short"},
        {"room length one past the end", with(hello, 6, 5), DecodeError::TooShort, "Hello: message is cut short"},
        {"name with a line break", Encode({1, Name{"Mia\nBen"}}), DecodeError::BadField,
         "Name: name holds the control code 10 at byte 3"},
        {"name with a C1 code", Encode({1, Start{7, 1, true, 20000, 2, "a\u0085"}}), DecodeError::BadField,
         "Start: name holds the control code 133 at byte 1"},
        {"name cut inside a character", Encode({1, Name{"\xC3"}}), DecodeError::BadField,
         "Name: name is not UTF-8 at byte 0"},
        {"name in an overlong form", Encode({1, Name{"\xC0\xAF"}}), DecodeError::BadField,
         "Name: name is not UTF-8 at byte 0"},
        {"name too long", Encode({1, Name{std::string(65, 'a')}}), DecodeError::BadField,
         "Name: name of 65 bytes is longer than 64"},
        {"the short Start written long", with(Encode({1, Start{7, 1, true, 20000, 1, ""}}), 17, 0),
         DecodeError::BadField, "Start: board 0 without a name is written without those fields"},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(c.bytes);
        EXPECT_EQ(d.error, c.error) << c.what;
        EXPECT_EQ(d.detail, c.detail) << c.what;
    }
}

// Bounded random damage to valid messages: the decoder never reads out of bounds (the sanitizer
// build watches), and whatever it accepts is canonical: encoding it again gives the same bytes.
TEST(BattleMessage, DamagedMessagesAreRefusedOrDecodeToTheirOwnBytes) {
    // The fixed seed gives the same damage on every run, so the round number printed on failure is
    // enough to find the case again.
    std::mt19937 random(12345);
    const auto kinds = EveryKind();
    int accepted = 0;
    for (int round = 0; round < 100000; ++round) {
        auto bytes = Encode(kinds[random() % kinds.size()]);
        const int damage = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < damage; ++k) {
            switch (random() % 4) {
                case 0: bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random()); break;
                // The new size runs from 0 to the current size, so this can empty the message or
                // leave it unchanged.
                case 1: bytes.resize(random() % (bytes.size() + 1)); break;
                case 2: bytes.push_back(static_cast<std::uint8_t>(random())); break;
                case 3: bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
            }
            // The next round of damage takes a remainder by the size, which must not be zero.
            if (bytes.empty()) bytes.push_back(0);
        }
        const Decoded d = Decode(bytes);
        if (!d.ok()) {
            EXPECT_FALSE(d.detail.empty());
            continue;
        }
        ++accepted;
        // Damage can land on a value that is still valid, such as another nonzero sequence number,
        // so acceptance is no failure as long as the bytes come back unchanged.
        ASSERT_EQ(Encode(d.message), bytes) << "round " << round;
    }
    EXPECT_GT(accepted, 0);  // the damage leaves some valid messages, so the check above ran
}

}  // namespace
}  // namespace pawpath::net
