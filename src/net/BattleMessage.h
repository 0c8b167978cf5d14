#pragma once
// The friend battle's messages on the wire. Every message is one ENet packet:
//
//   byte 0     protocol version (kProtocolVersion)
//   byte 1     message type
//   bytes 2-5  sequence number, little-endian: each sender numbers its messages 1, 2, 3, ...
//              (the relay numbers its own messages to each client the same way)
//   bytes 6-   the type's fields, little-endian, fixed size except the room name of Hello
//
// Decoding checks everything: the version, the type, the exact length, every field's range, the
// room name. A message that decodes is well-formed; whether it fits the battle (its turn, its
// sequence, its cells on this board) is for the receiver to judge.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pawpath::net {

inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kHeaderBytes = 6;
// Larger than any valid message (the longest are Hello with an 80-byte room name and a named
// Start); anything
// bigger is refused before it is read.
inline constexpr std::size_t kMaxMessageBytes = 128;
// The battle board is never larger than this; cells outside are refused by the decoder already.
inline constexpr int kMaxBoardSide = 32;
inline constexpr int kChatIcons = 4;  // icons 1 to 4

enum class MessageType : std::uint8_t {
    // client -> relay
    Hello = 1,          // join the room of this name
    // relay -> client
    RoomAssigned = 2,   // you are in the room; master or not
    RoomFull = 3,       // the room already has two players
    Refused = 4,        // not admitted, with the reason
    PeerJoined = 5,     // your friend is in the room
    PeerLeft = 6,       // your friend is gone, with the reason; the room is closed
    // client -> relay
    KeepAlive = 7,      // still here: a player waiting alone says it now and then; it repeats
                        // the sequence number of the sender's last message instead of taking one
    // client -> client, through the relay
    Start = 16,         // from the master client: the battle's seed and level row
    Move = 17,          // a matched pair of cells, on the given turn
    TurnTime = 18,      // the sender's time on its turn
    Chat = 19,          // a chat icon
    Leave = 20,         // the sender leaves the battle
    Name = 21,          // the guest's name, in answer to a Start that carried one
};

enum class RefuseReason : std::uint8_t {
    Version = 1,      // the relay speaks another protocol version
    RoomName = 2,     // the room name breaks the rule of RoomName.h
    ServerFull = 3,   // the relay holds its maximum number of rooms
    Protocol = 4,     // the client broke the protocol before joining
    TooMany = 5,      // the client's address holds as many connections, rooms or joins as it may
};

enum class LeftReason : std::uint8_t {
    Quit = 1,             // the friend left (quit, cancel, forfeit)
    ConnectionLost = 2,   // the friend's connection timed out or dropped
    Protocol = 3,         // the friend broke the protocol; the relay closed the room
    Idle = 4,             // nothing was said in the room for too long
};

enum class LeaveReason : std::uint8_t {
    Quit = 1,         // the player quit the battle
    Background = 2,   // the app stayed in the background past the grace period
};

struct Cell {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Hello {
    std::string room;
    friend bool operator==(const Hello&, const Hello&) = default;
};
struct RoomAssigned {
    bool master = false;
    friend bool operator==(const RoomAssigned&, const RoomAssigned&) = default;
};
struct RoomFull {
    friend bool operator==(const RoomFull&, const RoomFull&) = default;
};
struct Refused {
    RefuseReason reason = RefuseReason::Protocol;
    friend bool operator==(const Refused&, const Refused&) = default;
};
struct PeerJoined {
    friend bool operator==(const PeerJoined&, const PeerJoined&) = default;
};
struct PeerLeft {
    LeftReason reason = LeftReason::Quit;
    friend bool operator==(const PeerLeft&, const PeerLeft&) = default;
};
struct KeepAlive {
    friend bool operator==(const KeepAlive&, const KeepAlive&) = default;
};
// The master's Start sets the battle up. A game that knows names adds two fields at the end
// (an older game's Start ends after turnMilliseconds, and reads as board 0 with no name):
//   board  u8: the battle board (1 and up), or 0 for the level row's own board
//   name   u8 length, then that many bytes: the sender's name, UTF-8 (CheckPlayerName)
// A guest that got such a Start answers with a Name message: an older master would not read one.
struct Start {
    std::uint32_t seed = 0;
    std::uint16_t levelRow = 0;      // index into the level table: the slide, and the size at board 0
    bool masterMovesFirst = true;
    std::uint32_t turnMilliseconds = 20000;  // the time allowed for one turn, 1000..600000
    std::uint8_t board = 0;
    std::string name = {};
    friend bool operator==(const Start&, const Start&) = default;
};
inline constexpr std::size_t kMaxNameBytes = 64;  // 16 characters of up to four bytes
// What is wrong with a player's name from the other side, or empty: at most kMaxNameBytes
// bytes of valid UTF-8, no control codes.
std::string CheckPlayerName(std::string_view name);
struct Move {
    std::uint16_t turn = 0;  // turns count from 1
    Cell first;
    Cell second;
    friend bool operator==(const Move&, const Move&) = default;
};
struct TurnTime {
    std::uint16_t turn = 0;
    std::uint32_t milliseconds = 0;  // at most 3,600,000
    bool timedOut = false;           // the turn ran out without a move
    friend bool operator==(const TurnTime&, const TurnTime&) = default;
};
struct Chat {
    std::uint8_t icon = 1;  // 1..kChatIcons
    friend bool operator==(const Chat&, const Chat&) = default;
};
struct Leave {
    LeaveReason reason = LeaveReason::Quit;
    friend bool operator==(const Leave&, const Leave&) = default;
};
// u8 length, then that many bytes of UTF-8 (CheckPlayerName); may be empty.
struct Name {
    std::string name;
    friend bool operator==(const Name&, const Name&) = default;
};

using Payload = std::variant<Hello, RoomAssigned, RoomFull, Refused, PeerJoined, PeerLeft, Start, Move, TurnTime,
                             Chat, Leave, Name, KeepAlive>;

struct Message {
    std::uint32_t sequence = 0;  // 1 and up
    Payload payload;
    friend bool operator==(const Message&, const Message&) = default;
};

MessageType TypeOf(const Payload& payload);
// True for the messages one client sends the other through the relay (Start to Name).
bool IsPeerMessage(MessageType type);
// True for the messages only the relay sends (RoomAssigned to PeerLeft).
bool IsRelayMessage(MessageType type);
const char* TypeName(MessageType type);

// The message's bytes. A message that its own decoder would refuse (a bad room name, a cell out
// of range, sequence 0) still encodes, so tests can send one; a room name is cut at 255 bytes.
std::vector<std::uint8_t> Encode(const Message& message);

enum class DecodeError {
    None,
    TooShort,     // not even a header, or shorter than its type needs
    TooLong,      // longer than kMaxMessageBytes, or than its type allows
    Version,      // another protocol version
    UnknownType,
    BadSequence,  // sequence 0
    BadField,     // a field out of its range
};

struct Decoded {
    Message message;
    DecodeError error = DecodeError::None;
    std::uint8_t version = 0;  // the version byte seen, when there was one
    std::string detail;        // what is wrong, for the log, e.g. "Move: cell row 40 is outside the board"
    bool ok() const { return error == DecodeError::None; }
};

Decoded Decode(std::span<const std::uint8_t> bytes);

}  // namespace pawpath::net
