/*
 * Plays both far ends of a FriendSession by hand: bytes go in through Receive, and the returned
 * event, the new state and the messages the session writes are checked, with no socket involved.
 * Far encodes what arrives, numbering relay and friend messages separately, as the session checks
 * them. The order matters throughout: Hello is written first, then RoomAssigned settles who is
 * master, PeerJoined pairs the two, and Start opens play. A message that breaks this order ends
 * the session with a reason in its text.
 */
#include <gtest/gtest.h>

#include "net/FriendSession.h"

namespace pawpath::net {
namespace {

using Kind = FriendSession::Event::Kind;

// What the relay would send: its own numbering, and the friend's.
struct Far {
    // Both counters rise before use, so the first Relay message carries 1 and the first Friend
    // message 2. They must stay apart: after RoomAssigned 1 and PeerJoined 2 from the relay, a
    // friend's message numbered 2 is still in order.
    std::uint32_t relay = 0;
    std::uint32_t peer = 1;  // the friend's Hello, number 1, stayed with the relay
    std::vector<std::uint8_t> Relay(Payload p) { return Encode({++relay, std::move(p)}); }
    std::vector<std::uint8_t> Friend(Payload p) { return Encode({++peer, std::move(p)}); }
};

TEST(FriendSession, AGuestJoinsIsStartedAndHearsItsFriend) {
    FriendSession s("cats");
    Far far;
    const auto hello = Decode(s.HelloMessage());
    ASSERT_TRUE(hello.ok());
    EXPECT_EQ(hello.message, (Message{1, Hello{"cats"}}));
    auto e = s.Receive(far.Relay(RoomAssigned{false}));
    EXPECT_EQ(e.kind, Kind::Assigned);
    EXPECT_FALSE(e.master);
    EXPECT_EQ(s.Receive(far.Relay(PeerJoined{})).kind, Kind::FriendJoined);
    e = s.Receive(far.Friend(Start{9, 4, true, 20000, 0, ""}));
    ASSERT_EQ(e.kind, Kind::Started);
    EXPECT_EQ(e.start, (Start{9, 4, true, 20000, 0, ""}));
    EXPECT_EQ(s.Receive(far.Friend(TurnTime{1, 3100, false})).turnTime, (TurnTime{1, 3100, false}));
    EXPECT_EQ(s.Receive(far.Friend(Move{1, {0, 0}, {0, 1}})).move, (Move{1, {0, 0}, {0, 1}}));
    EXPECT_EQ(s.Receive(far.Friend(Chat{3})).chatIcon, 3);
    // The session's own count: Hello took 1, so the first move it writes is 2, and the messages
    // received in between do not advance it.
    EXPECT_EQ(Decode(s.MoveMessage({2, {1, 1}, {1, 2}})).message.sequence, 2u);
    // The friend's Leave already ends the session, so the PeerLeft that the relay sends for the
    // same departure must not report a second ending.
    e = s.Receive(far.Friend(Leave{LeaveReason::Background}));
    EXPECT_EQ(e.kind, Kind::FriendLeft);
    EXPECT_EQ(e.text, "Your friend's game stayed in the background too long.");
    EXPECT_EQ(s.GetState(), FriendSession::State::Ended);
    EXPECT_EQ(s.Receive(far.Relay(PeerLeft{LeftReason::Quit})).kind, Kind::None);  // already over
}

TEST(FriendSession, TheMasterSendsStartOnce) {
    FriendSession s("cats");
    Far far;
    // The bytes are dropped, but the call still uses up number 1, which the numbers below depend
    // on.
    s.HelloMessage();
    EXPECT_TRUE(s.Receive(far.Relay(RoomAssigned{true})).master);
    // Waiting, it tells the relay it is there; that takes no number from the friend's count.
    EXPECT_EQ(Decode(s.KeepAliveMessage()).message, (Message{1, KeepAlive{}}));
    // The repeat shows that the count stands still: both keep-alives carry the 1 that Hello used,
    // and Start below gets 2.
    EXPECT_EQ(Decode(s.KeepAliveMessage()).message, (Message{1, KeepAlive{}}));
    s.Receive(far.Relay(PeerJoined{}));
    EXPECT_EQ(s.GetState(), FriendSession::State::Paired);
    // Writing the Start is itself what takes the master from Paired to Playing; it waits for no
    // answer from the guest.
    EXPECT_EQ(Decode(s.StartMessage({1, 2, true, 20000})).message.sequence, 2u);
    EXPECT_EQ(s.GetState(), FriendSession::State::Playing);
    // A Start from the guest's side is out of place for a master.
    const auto e = s.Receive(far.Friend(Start{1, 2, true, 20000, 0, ""}));
    // The message is numbered 2, as the friend's next should be, so the fault comes from its kind
    // and not from its number.
    EXPECT_EQ(e.kind, Kind::Fault);
    EXPECT_EQ(e.text, "Start came out of place.");
}

// Each row: the messages that arrive after Hello, and the fault or refusal the last one causes.
TEST(FriendSession, WhatIsOutOfPlaceEndsTheSessionWithItsReason) {
    struct Case {
        const char* what;
        // A function rather than finished bytes, because the numbers come from the Far that each
        // row gets afresh.
        std::function<std::vector<std::vector<std::uint8_t>>(Far&)> arrive;
        Kind kind;
        std::string text;
    };
    // A braced list is evaluated from left to right, so RoomAssigned gets number 1 and PeerJoined
    // number 2.
    auto paired = [](Far& f) {
        return std::vector<std::vector<std::uint8_t>>{f.Relay(RoomAssigned{false}), f.Relay(PeerJoined{})};
    };
    // Puts one more message after the pairing. The returned function outlives this call, so it
    // must capture last by value; a reference to the parameter would dangle.
    auto with = [paired](std::function<std::vector<std::uint8_t>(Far&)> last) {
        return [paired, last](Far& f) {
            auto v = paired(f);
            v.push_back(last(f));
            return v;
        };
    };
    // The two replay rows call Encode with number 1 directly, past Far's counters. After pairing,
    // the relay's count stands at 2, so PeerJoined 1 "came after 2"; the friend's still stands at
    // 1 for its Hello, so Chat 1 "came after 1".
    const Case cases[] = {
        {"garbage", [](Far&) { return std::vector<std::vector<std::uint8_t>>{{1, 2, 3}}; }, Kind::Fault,
         "A message could not be read (message of 3 bytes is shorter than a header)."},
        {"replayed", with([](Far& f) { return Encode({1, Payload(PeerJoined{})}); }), Kind::Fault,
         "PeerJoined number 1 came after 2."},
        {"the friend's Hello replayed", with([](Far& f) { return Encode({1, Payload(Chat{1})}); }), Kind::Fault,
         "Chat number 1 came after 1."},
        {"move before start", with([](Far& f) { return f.Friend(Move{1, {0, 0}, {0, 1}}); }), Kind::Fault,
         "Move came out of place."},
        {"a hello", with([](Far& f) { return f.Friend(Hello{"x"}); }), Kind::Fault, "Unexpected message Hello."},
        {"room full", [](Far& f) { return std::vector<std::vector<std::uint8_t>>{f.Relay(RoomFull{})}; },
         Kind::Refused, "That room already has two players. Choose another name."},
        {"server full",
         [](Far& f) { return std::vector<std::vector<std::uint8_t>>{f.Relay(Refused{RefuseReason::ServerFull})}; },
         Kind::Refused, "The battle server is full. Try again in a moment."},
        {"friend lost", with([](Far& f) { return f.Relay(PeerLeft{LeftReason::ConnectionLost}); }), Kind::FriendLeft,
         "Your friend's connection was lost."},
        // A room the relay closed stops the battle: no win by forfeit.
        {"friend broke the protocol", with([](Far& f) { return f.Relay(PeerLeft{LeftReason::Protocol}); }),
         Kind::Fault, "Your friend's game sent something wrong; the battle was stopped."},
        {"room idle", with([](Far& f) { return f.Relay(PeerLeft{LeftReason::Idle}); }), Kind::Fault,
         "Nothing happened for too long; the room was closed."},
    };
    for (const Case& c : cases) {
        FriendSession s("cats");
        Far far;
        s.HelloMessage();
        FriendSession::Event last;
        // Each event overwrites the one before, so the checks below see only what the row's final
        // message caused.
        for (const auto& bytes : c.arrive(far)) last = s.Receive(bytes);
        EXPECT_EQ(last.kind, c.kind) << c.what;
        EXPECT_EQ(last.text, c.text) << c.what;
        EXPECT_EQ(s.GetState(), FriendSession::State::Ended) << c.what;
    }
    // A lost connection is reported by a call, not by a message. The reason is passed without a
    // full stop, since the session wraps it in "Connection lost: " and ".".
    FriendSession s("cats");
    s.HelloMessage();
    const auto e = s.ConnectionClosed("the connection to the relay was lost");
    EXPECT_EQ(e.text, "Connection lost: the connection to the relay was lost.");
}

TEST(FriendSession, AMasterThatSentItsNameReadsTheGuestsOnceAndOnlyThen) {
    // Brings a master as far as Playing. Only the Start differs: whether it carries a name decides
    // if the session will later accept one from the guest.
    const auto paired = [](FriendSession& s, Far& far, bool named) {
        s.HelloMessage();
        s.Receive(far.Relay(RoomAssigned{true}));
        s.Receive(far.Relay(PeerJoined{}));
        s.StartMessage(named ? Start{1, 2, true, 20000, 3, "Mia"} : Start{1, 2, true, 20000, 0, ""});
    };
    {
        FriendSession s("cats");
        Far far;
        paired(s, far, true);
        // A letter outside ASCII, so the test also shows that such a name comes through encoding
        // and decoding unchanged.
        const auto e = s.Receive(far.Friend(Name{"L\u00e9o"}));
        ASSERT_EQ(e.kind, Kind::Named);
        EXPECT_EQ(e.name, "L\u00e9o");
        EXPECT_EQ(s.Receive(far.Friend(Name{"again"})).kind, Kind::Fault) << "a second name";
    }
    {
        // An older guest answers with its first move: a name after that is out of place.
        FriendSession s("cats");
        Far far;
        paired(s, far, true);
        EXPECT_EQ(s.Receive(far.Friend(TurnTime{1, 900, false})).kind, Kind::TurnTimed);
        EXPECT_EQ(s.Receive(far.Friend(Name{"late"})).kind, Kind::Fault);
    }
    {
        // A master that sent no name expects none.
        FriendSession s("cats");
        Far far;
        paired(s, far, false);
        // The name is the guest's first message here and rightly numbered, so the nameless Start
        // alone makes it a fault.
        EXPECT_EQ(s.Receive(far.Friend(Name{"x"})).kind, Kind::Fault);
    }
    {
        // A guest never reads a name.
        FriendSession s("cats");
        Far far;
        s.HelloMessage();
        s.Receive(far.Relay(RoomAssigned{false}));
        s.Receive(far.Relay(PeerJoined{}));
        // The guest gets the master's name inside the Start event, so it has no need of a separate
        // Name message.
        ASSERT_EQ(s.Receive(far.Friend(Start{9, 4, true, 20000, 2, "Mia"})).start.name, "Mia");
        EXPECT_EQ(Decode(s.NameMessage("L\u00e9o")).message.payload, Payload(Name{"L\u00e9o"}));
        EXPECT_EQ(s.Receive(far.Friend(Name{"x"})).kind, Kind::Fault);
    }
}

}  // namespace
}  // namespace pawpath::net
