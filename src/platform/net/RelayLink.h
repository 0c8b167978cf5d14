#pragma once
// The game's link to the relay: one ENet connection, polled once per frame with a zero timeout, so
// the main loop never waits on the network. A host name is looked up on a thread of its own; a
// dotted address needs no lookup. Every wait is bounded: the connection either opens within
// kConnectTimeout seconds or closes with a reason.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pawpath::netio {

class RelayLink {
public:
    static constexpr double kConnectTimeout = 5.0;  // seconds
    static constexpr double kClosingTimeout = 2.0;  // seconds for the relay to take a goodbye

    struct Event {
        enum class Kind { Connected, Message, Closed };
        Kind kind = Kind::Message;
        std::vector<std::uint8_t> bytes;  // Message
        std::string reason;               // Closed: why, in words for the player and the log
    };

    RelayLink();
    // Says goodbye at once if still connected or closing, without waiting for an answer.
    ~RelayLink();
    RelayLink(const RelayLink&) = delete;
    RelayLink& operator=(const RelayLink&) = delete;

    // Starts connecting to "HOST:PORT"; `now` is any steady clock in seconds. False, with the
    // reason, when the address is malformed or ENet cannot start.
    bool Open(std::string_view address, double now, std::string* error);
    // Services the connection without waiting and appends what happened.
    void Poll(double now, std::vector<Event>& events);
    // Sends one reliable message at once (resent by ENet until acknowledged); false when not
    // connected.
    bool Send(std::span<const std::uint8_t> bytes);
    // Leaves on purpose: the relay hears a goodbye, not a lost connection. Returns at once; queued
    // messages still go out, and the goodbye after them, on the next polls. No event follows.
    void Close();

    bool Connected() const;
    bool Opening() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pawpath::netio
