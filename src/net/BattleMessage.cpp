/*
 * Turns battle messages into bytes and back, and checks them on the way in. Encode writes version,
 * type and sequence, then the payload through its WriteFields overload, without judging the
 * values. Decode tests size, version, sequence and type, then DecodeAs runs the matching
 * ReadFields overload and accepts the payload only if the bytes fit exactly and the fields pass.
 * The two overloads of a type must handle the same fields in the same order, since nothing in the
 * bytes marks where a field starts.
 */
#include "net/BattleMessage.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "net/RoomName.h"

namespace pawpath::net {
namespace {

// Bounds for the turn time in a Start, both ends allowed: 1 second to 10 minutes. The error text
// in Start's reader spells the numbers out, so change them together.
constexpr std::uint32_t kMinTurnMilliseconds = 1000;
constexpr std::uint32_t kMaxTurnMilliseconds = 600000;
// One hour, the longest time a TurnTime may report.
constexpr std::uint32_t kMaxReportedMilliseconds = 3600000;

class Writer {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    // Low byte first, whatever the machine's own order: 0x1234 goes out as 34 12, and U32 builds
    // on this to send 0x12345678 as 78 56 34 12.
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Cell(const net::Cell& c) {
        U8(c.row);
        U8(c.column);
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads fields in order; the first read past the end marks the reader short and every later read
// returns zero, so a decoder reads all its fields and checks once.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t U8() {
        if (at_ >= bytes_.size()) {
            short_ = true;
            return 0;
        }
        return bytes_[at_++];
    }
    std::uint16_t U16() {
        // Read in its own statement because the operands of | may be evaluated in either order,
        // and the low byte comes first.
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::span<const std::uint8_t> Bytes(std::size_t n) {
        // at_ does not pass the size, so this subtraction cannot wrap.
        if (bytes_.size() - at_ < n) {
            short_ = true;
            // Jumps to the end so that later reads fail too, instead of taking leftover bytes for
            // fields.
            at_ = bytes_.size();
            return {};
        }
        auto out = bytes_.subspan(at_, n);
        at_ += n;
        return out;
    }
    bool Short() const { return short_; }
    std::size_t Left() const { return short_ ? 0 : bytes_.size() - at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool short_ = false;
};

// Keeps whatever version and sequence were already read, so a caller can still see them on a
// refused message.
Decoded Fail(Decoded d, DecodeError error, std::string detail) {
    d.error = error;
    d.detail = std::move(detail);
    return d;
}

// Links each payload type to its wire type at compile time. The general case gives Hello, so a new
// payload without its own line below would be sent under that type.
template <class T>
constexpr MessageType kTypeOf = MessageType::Hello;
template <> constexpr MessageType kTypeOf<Hello> = MessageType::Hello;
template <> constexpr MessageType kTypeOf<RoomAssigned> = MessageType::RoomAssigned;
template <> constexpr MessageType kTypeOf<RoomFull> = MessageType::RoomFull;
template <> constexpr MessageType kTypeOf<Refused> = MessageType::Refused;
template <> constexpr MessageType kTypeOf<PeerJoined> = MessageType::PeerJoined;
template <> constexpr MessageType kTypeOf<PeerLeft> = MessageType::PeerLeft;
template <> constexpr MessageType kTypeOf<Start> = MessageType::Start;
template <> constexpr MessageType kTypeOf<Move> = MessageType::Move;
template <> constexpr MessageType kTypeOf<TurnTime> = MessageType::TurnTime;
template <> constexpr MessageType kTypeOf<Chat> = MessageType::Chat;
template <> constexpr MessageType kTypeOf<Leave> = MessageType::Leave;
template <> constexpr MessageType kTypeOf<KeepAlive> = MessageType::KeepAlive;
template <> constexpr MessageType kTypeOf<Name> = MessageType::Name;

void WriteFields(Writer& w, const Hello& m) {
    // The length must fit in one byte, so a longer name is cut to 255 and the count still matches
    // the bytes that follow: "cat" becomes 3, c, a, t.
    const std::size_t length = std::min<std::size_t>(m.room.size(), 255);
    w.U8(static_cast<std::uint8_t>(length));
    for (std::size_t i = 0; i < length; ++i) w.U8(static_cast<std::uint8_t>(m.room[i]));
}
void WriteFields(Writer& w, const RoomAssigned& m) { w.Bool(m.master); }
void WriteFields(Writer&, const RoomFull&) {}
void WriteFields(Writer& w, const Refused& m) { w.U8(static_cast<std::uint8_t>(m.reason)); }
void WriteFields(Writer&, const PeerJoined&) {}
void WriteFields(Writer&, const KeepAlive&) {}
void WriteFields(Writer& w, const PeerLeft& m) { w.U8(static_cast<std::uint8_t>(m.reason)); }
void WriteName(Writer& w, const std::string& name);
void WriteFields(Writer& w, const Start& m) {
    w.U32(m.seed);
    w.U16(m.levelRow);
    w.Bool(m.masterMovesFirst);
    w.U32(m.turnMilliseconds);
    // The fields above take 4 + 2 + 1 + 4 = 11 bytes. Board and name follow only when at least one
    // is set: a board with the name "Ann" adds 1 + 1 + 3 = 5.
    if (m.board == 0 && m.name.empty()) return;  // as an older game writes it
    w.U8(m.board);
    WriteName(w, m.name);
}
void WriteFields(Writer& w, const Move& m) {
    w.U16(m.turn);
    w.Cell(m.first);
    w.Cell(m.second);
}
void WriteFields(Writer& w, const TurnTime& m) {
    w.U16(m.turn);
    w.U32(m.milliseconds);
    w.Bool(m.timedOut);
}
void WriteFields(Writer& w, const Chat& m) { w.U8(m.icon); }
void WriteFields(Writer& w, const Leave& m) { w.U8(static_cast<std::uint8_t>(m.reason)); }
void WriteName(Writer& w, const std::string& name) {
    const std::size_t length = std::min<std::size_t>(name.size(), 255);
    w.U8(static_cast<std::uint8_t>(length));
    for (std::size_t i = 0; i < length; ++i) w.U8(static_cast<std::uint8_t>(name[i]));
}
void WriteFields(Writer& w, const Name& m) { WriteName(w, m.name); }

// Each reader fills the payload and returns what is wrong with its fields, or empty.
std::string ReadBool(Reader& r, bool& out, std::string_view name) {
    const std::uint8_t v = r.U8();
    out = v == 1;
    return v > 1 ? std::string(name) + " must be 0 or 1, not " + std::to_string(v) : std::string();
}

std::string ReadFields(Reader& r, Hello& m) {
    const std::uint8_t length = r.U8();
    const auto bytes = r.Bytes(length);
    // A length of 5 with 3 bytes left ends here; DecodeAs sees Short and reports the cut, so the
    // missing name is not judged.
    if (r.Short()) return {};
    m.room.assign(bytes.begin(), bytes.end());
    return CheckRoomName(m.room);
}
std::string ReadFields(Reader& r, RoomAssigned& m) { return ReadBool(r, m.master, "master flag"); }
std::string ReadFields(Reader&, RoomFull&) { return {}; }
std::string ReadFields(Reader& r, Refused& m) {
    const std::uint8_t v = r.U8();
    // The cast comes before the range check, but DecodeAs drops the payload when an error text
    // comes back. A new reason needs the range below widened.
    m.reason = static_cast<RefuseReason>(v);
    return v >= 1 && v <= 5 ? std::string() : "refusal reason " + std::to_string(v) + " is unknown";
}
std::string ReadFields(Reader&, PeerJoined&) { return {}; }
std::string ReadFields(Reader&, KeepAlive&) { return {}; }
std::string ReadFields(Reader& r, PeerLeft& m) {
    const std::uint8_t v = r.U8();
    m.reason = static_cast<LeftReason>(v);
    return v >= 1 && v <= 4 ? std::string() : "leaving reason " + std::to_string(v) + " is unknown";
}
std::string ReadName(Reader& r, std::string& name) {
    const std::uint8_t length = r.U8();
    const auto bytes = r.Bytes(length);
    if (r.Short()) return {};
    name.assign(bytes.begin(), bytes.end());
    return CheckPlayerName(name);
}
std::string ReadFields(Reader& r, Name& m) { return ReadName(r, m.name); }
std::string ReadFields(Reader& r, Start& m) {
    m.seed = r.U32();
    m.levelRow = r.U16();
    std::string error = ReadBool(r, m.masterMovesFirst, "first-move flag");
    m.turnMilliseconds = r.U32();
    // A missing byte must show up here, before the zero it leaves in the turn time is judged as a
    // value.
    if (!error.empty() || r.Short()) return error;
    if (m.turnMilliseconds < kMinTurnMilliseconds || m.turnMilliseconds > kMaxTurnMilliseconds)
        return "turn time " + std::to_string(m.turnMilliseconds) + " ms is outside 1000..600000";
    if (r.Left() == 0) return {};  // an older game's Start
    m.board = r.U8();
    if (auto e = ReadName(r, m.name); !e.empty() || r.Short()) return e;
    // The writer leaves both fields out in this case, so accepting them would allow two encodings
    // of one Start.
    if (m.board == 0 && m.name.empty()) return "board 0 without a name is written without those fields";
    if (m.board > kMaxBoardSide) return "battle board " + std::to_string(m.board) + " is unknown";
    return {};
}
std::string CheckCell(const Cell& c, std::string_view which) {
    // Tests against the largest board only; whether the cell lies on the board in play is not
    // known here.
    if (c.row >= kMaxBoardSide || c.column >= kMaxBoardSide)
        return std::string(which) + " cell (" + std::to_string(c.row) + ", " + std::to_string(c.column) +
               ") is outside any board";
    return {};
}
std::string CheckTurn(std::uint16_t turn) { return turn == 0 ? "turn 0 does not exist (turns count from 1)" : ""; }
std::string ReadFields(Reader& r, Move& m) {
    m.turn = r.U16();
    // Braces evaluate from left to right, so the row is read before the column; function arguments
    // in parentheses would not promise that order.
    m.first = {r.U8(), r.U8()};
    m.second = {r.U8(), r.U8()};
    if (r.Short()) return {};
    if (auto e = CheckTurn(m.turn); !e.empty()) return e;
    if (auto e = CheckCell(m.first, "first"); !e.empty()) return e;
    if (auto e = CheckCell(m.second, "second"); !e.empty()) return e;
    if (m.first == m.second) return "the two cells are the same";
    return {};
}
std::string ReadFields(Reader& r, TurnTime& m) {
    m.turn = r.U16();
    m.milliseconds = r.U32();
    std::string error = ReadBool(r, m.timedOut, "time-out flag");
    if (!error.empty() || r.Short()) return error;
    if (auto e = CheckTurn(m.turn); !e.empty()) return e;
    if (m.milliseconds > kMaxReportedMilliseconds)
        return "turn time " + std::to_string(m.milliseconds) + " ms is more than an hour";
    return {};
}
std::string ReadFields(Reader& r, Chat& m) {
    m.icon = r.U8();
    return m.icon >= 1 && m.icon <= kChatIcons ? std::string() : "chat icon " + std::to_string(m.icon) + " is not 1..4";
}
std::string ReadFields(Reader& r, Leave& m) {
    const std::uint8_t v = r.U8();
    m.reason = static_cast<LeaveReason>(v);
    return v >= 1 && v <= 2 ? std::string() : "leave reason " + std::to_string(v) + " is unknown";
}

// The order of the checks matters. A Refused without its reason byte reads 0 and returns an
// "unknown" text, yet it is reported as TooShort because Short is tested first. The payload is
// stored only after all three checks pass.
template <class T>
Decoded DecodeAs(Decoded d, Reader& r) {
    T fields{};
    std::string error = ReadFields(r, fields);
    const char* name = TypeName(kTypeOf<T>);
    if (r.Short()) return Fail(std::move(d), DecodeError::TooShort, std::string(name) + ": message is cut short");
    if (r.Left() > 0)
        return Fail(std::move(d), DecodeError::TooLong,
                    std::string(name) + ": " + std::to_string(r.Left()) + " bytes too many");
    if (!error.empty()) return Fail(std::move(d), DecodeError::BadField, std::string(name) + ": " + error);
    d.message.payload = std::move(fields);
    return d;
}

}  // namespace

// Checks the length in bytes, then decodes the UTF-8 one character at a time. Returns the reason
// for refusal, or empty for an acceptable name; an empty name passes.
std::string CheckPlayerName(std::string_view name) {
    if (name.size() > kMaxNameBytes)
        return "name of " + std::to_string(name.size()) + " bytes is longer than " + std::to_string(kMaxNameBytes);
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        // How many bytes follow the lead byte, 0 to 3; 4 marks a byte that cannot start a
        // character, such as 0x80 or 0xFF.
        const std::size_t extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 4;
        if (extra == 4 || i + extra >= name.size()) return "name is not UTF-8 at byte " + std::to_string(i);
        // The shift keeps the lead byte's data bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
        // bytes. For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9.
        std::uint32_t code = extra == 0 ? b : b & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(name[i + k]);
            if ((c & 0xC0) != 0x80) return "name is not UTF-8 at byte " + std::to_string(i + k);
            code = (code << 6) | (c & 0x3F);
        }
        // The smallest code that needs each length. C0 80 decodes to 0, below 0x80, and is refused
        // as an overlong form; surrogates and codes above 0x10FFFF fail as well.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return "name is not UTF-8 at byte " + std::to_string(i);
        // Tested on the decoded code because 0x80 to 0x9F arrive as two bytes: C2 85 gives 0x85
        // and is refused.
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            return "name holds the control code " + std::to_string(code) + " at byte " + std::to_string(i);
        i += extra + 1;
    }
    return {};
}

MessageType TypeOf(const Payload& payload) {
    // decay_t strips the const reference; without it no specialisation of kTypeOf would match and
    // each payload would count as Hello.
    return std::visit([](const auto& m) { return kTypeOf<std::decay_t<decltype(m)>>; }, payload);
}

// Both tests go by position in MessageType, ends included, so a new value placed inside a range
// joins that group.
bool IsPeerMessage(MessageType type) { return type >= MessageType::Start && type <= MessageType::Name; }
bool IsRelayMessage(MessageType type) { return type >= MessageType::RoomAssigned && type <= MessageType::PeerLeft; }

const char* TypeName(MessageType type) {
    switch (type) {
        case MessageType::Hello: return "Hello";
        case MessageType::RoomAssigned: return "RoomAssigned";
        case MessageType::RoomFull: return "RoomFull";
        case MessageType::Refused: return "Refused";
        case MessageType::PeerJoined: return "PeerJoined";
        case MessageType::PeerLeft: return "PeerLeft";
        case MessageType::Start: return "Start";
        case MessageType::Move: return "Move";
        case MessageType::TurnTime: return "TurnTime";
        case MessageType::Chat: return "Chat";
        case MessageType::Leave: return "Leave";
        case MessageType::KeepAlive: return "KeepAlive";
        case MessageType::Name: return "Name";
    }
    // Reached by a value with no case above. Without a default case, compilers can warn when a new
    // enumerator lacks a name.
    return "unknown";
}

// A sequence of 0 is written as given although Decode refuses it, so senders must number from 1.
std::vector<std::uint8_t> Encode(const Message& message) {
    Writer w;
    w.U8(kProtocolVersion);
    w.U8(static_cast<std::uint8_t>(TypeOf(message.payload)));
    w.U32(message.sequence);
    std::visit([&w](const auto& m) { WriteFields(w, m); }, message.payload);
    return w.Take();
}

Decoded Decode(std::span<const std::uint8_t> bytes) {
    Decoded d;
    if (bytes.size() > kMaxMessageBytes)
        return Fail(std::move(d), DecodeError::TooLong,
                    "message of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
                        std::to_string(kMaxMessageBytes));
    if (bytes.size() < kHeaderBytes)
        return Fail(std::move(d), DecodeError::TooShort,
                    "message of " + std::to_string(bytes.size()) + " bytes is shorter than a header");
    Reader r(bytes);
    d.version = r.U8();
    const std::uint8_t type = r.U8();
    d.message.sequence = r.U32();
    // Tested before sequence and type, since another version may number its types or lay out its
    // fields differently.
    if (d.version != kProtocolVersion)
        return Fail(std::move(d), DecodeError::Version,
                    "protocol version " + std::to_string(d.version) + ", expected " + std::to_string(kProtocolVersion));
    if (d.message.sequence == 0) return Fail(std::move(d), DecodeError::BadSequence, "sequence number 0");
    // The byte may match no enumerator and then falls through to UnknownType. A new message type
    // needs a case here as well as its kTypeOf, TypeName, WriteFields and ReadFields.
    switch (static_cast<MessageType>(type)) {
        case MessageType::Hello: return DecodeAs<Hello>(std::move(d), r);
        case MessageType::RoomAssigned: return DecodeAs<RoomAssigned>(std::move(d), r);
        case MessageType::RoomFull: return DecodeAs<RoomFull>(std::move(d), r);
        case MessageType::Refused: return DecodeAs<Refused>(std::move(d), r);
        case MessageType::PeerJoined: return DecodeAs<PeerJoined>(std::move(d), r);
        case MessageType::PeerLeft: return DecodeAs<PeerLeft>(std::move(d), r);
        case MessageType::Start: return DecodeAs<Start>(std::move(d), r);
        case MessageType::Move: return DecodeAs<Move>(std::move(d), r);
        case MessageType::TurnTime: return DecodeAs<TurnTime>(std::move(d), r);
        case MessageType::Chat: return DecodeAs<Chat>(std::move(d), r);
        case MessageType::Leave: return DecodeAs<Leave>(std::move(d), r);
        case MessageType::KeepAlive: return DecodeAs<KeepAlive>(std::move(d), r);
        case MessageType::Name: return DecodeAs<Name>(std::move(d), r);
    }
    return Fail(std::move(d), DecodeError::UnknownType, "message type " + std::to_string(type) + " is unknown");
}

}  // namespace pawpath::net
