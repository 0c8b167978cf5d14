#pragma once
// What an operator watches of a relay: its rooms, peers and messages, counted as the loop's thread
// sees them and read from any thread (the metrics port's), rendered in the Prometheus text format.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "relay/RelayRooms.h"

namespace pawpath::relay {

class RelayMetrics : public RelayRooms::Watcher {
public:
    // The reasons counted, each a series from the start (at 0), so a scrape shows every one.
    static constexpr std::array<std::string_view, 7> kDropReasons{"rate", "size", "malformed", "sequence",
                                                                  "order", "transport", "let_go"};
    static constexpr std::array<std::string_view, 6> kRefuseReasons{"version", "room_name", "server_full",
                                                                    "protocol", "too_many", "room_full"};
    static constexpr std::array<std::string_view, 4> kCloseReasons{"quit", "connection_lost", "protocol", "idle"};
    // Upper bounds, in seconds, of the relay-added latency's buckets (+Inf follows).
    static constexpr std::array<double, 10> kLatencyBounds{0.0001, 0.00025, 0.0005, 0.001, 0.0025,
                                                           0.005,  0.01,    0.025,  0.05,  0.1};

    void PeerCame() override { peers_++; }
    void PeerWent() override { peers_--; }
    void RoomOpened() override {
        waiting_++;
        opened_++;
    }
    void RoomPaired() override {
        waiting_--;
        playing_++;
    }
    void RoomClosed(bool paired, net::LeftReason reason) override;
    void Relayed() override { relayed_++; }
    void MessageDropped(std::string_view reason) override;
    void JoinRefused(std::string_view reason) override;

    // A turn of the loop held `count` messages for `seconds` between the socket and the send.
    void Latency(double seconds, std::uint64_t count);

    std::int64_t Peers() const { return peers_.load(); }
    std::int64_t Waiting() const { return waiting_.load(); }
    std::int64_t Playing() const { return playing_.load(); }

    // The whole scrape: HELP and TYPE lines, then the samples, every line ending in a newline.
    std::string Render() const;

private:
    using Counter = std::atomic<std::uint64_t>;
    std::atomic<std::int64_t> peers_{0}, waiting_{0}, playing_{0};
    Counter opened_{0}, relayed_{0};
    std::array<Counter, kDropReasons.size()> dropped_{};
    std::array<Counter, kRefuseReasons.size()> refused_{};
    std::array<Counter, kCloseReasons.size()> closed_{};
    std::array<Counter, kLatencyBounds.size() + 1> buckets_{};  // not cumulative; the last is +Inf
    std::atomic<double> latencySum_{0};
};

}  // namespace pawpath::relay
