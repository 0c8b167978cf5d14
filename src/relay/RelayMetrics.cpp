/*
 * Counts the relay's events in atomics and writes them out as Prometheus text. Each array of
 * reason counters runs in the order of its word list, which is how a word finds its counter and
 * how Render finds the label again. Render loads the values one by one, so a scrape taken during
 * updates may mix moments: a room may have left waiting and not yet show as playing.
 */
#include "relay/RelayMetrics.h"

#include <algorithm>
#include <charconv>

namespace pawpath::relay {
namespace {

// Gives N for a word that is not in the list; the callers test for that, so an unknown reason is
// not counted.
template <std::size_t N>
std::size_t IndexOf(const std::array<std::string_view, N>& words, std::string_view word) {
    return static_cast<std::size_t>(std::find(words.begin(), words.end(), word) - words.begin());
}

// A sample value as Prometheus reads it: the shortest decimal that reads back the same.
std::string Number(double value) {
    // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
    // error code is not looked at.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The format wants these two lines ahead of the family's samples, so call this before the first
// Sample of a name.
void Family(std::string& out, std::string_view name, std::string_view type, std::string_view help) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

// `labels` comes ready written, as in reason="rate", and nothing is escaped here: a label's value
// must hold no quote, backslash or newline.
void Sample(std::string& out, std::string_view name, std::string_view labels, std::string value) {
    out.append(name);
    if (!labels.empty()) out.append("{").append(labels).append("}");
    out.append(" ").append(value).append("\n");
}

// Both arrays share N, so a word list and counters of different lengths do not compile.
template <std::size_t N, class C>
void ByReason(std::string& out, std::string_view name, std::string_view help,
              const std::array<std::string_view, N>& reasons, const std::array<C, N>& counts) {
    Family(out, name, "counter", help);
    for (std::size_t i = 0; i < N; ++i)
        Sample(out, name, "reason=\"" + std::string(reasons[i]) + "\"", std::to_string(counts[i].load()));
}

}  // namespace

// `paired` has to tell the state the room was in, or the wrong gauge goes down.
void RelayMetrics::RoomClosed(bool paired, net::LeftReason reason) {
    (paired ? playing_ : waiting_)--;
    // The reasons are taken to number from 1 in the order of kCloseReasons. A 0 wraps round to the
    // largest size_t and, like a value past the end, is counted under no reason, though the gauge
    // has gone down.
    const auto index = static_cast<std::size_t>(reason) - 1;
    if (index < closed_.size()) closed_[index]++;
}

void RelayMetrics::MessageDropped(std::string_view reason) {
    const std::size_t i = IndexOf(kDropReasons, reason);
    if (i < dropped_.size()) dropped_[i]++;
}

void RelayMetrics::JoinRefused(std::string_view reason) {
    const std::size_t i = IndexOf(kRefuseReasons, reason);
    if (i < refused_.size()) refused_[i]++;
}

void RelayMetrics::Latency(double seconds, std::uint64_t count) {
    // Finds the first bound not below `seconds`, so a bound belongs to its own bucket, as
    // Prometheus's "le" asks: 0.001 goes to index 3, 0.0012 to index 4, and 0.2 to index 10, the
    // +Inf bucket.
    const std::size_t i = static_cast<std::size_t>(
        std::lower_bound(kLatencyBounds.begin(), kLatencyBounds.end(), seconds) - kLatencyBounds.begin());
    buckets_[i] += count;
    // Each of the messages waited that long: 3 messages at 0.002 s add 0.006.
    latencySum_ += seconds * static_cast<double>(count);
}

std::string RelayMetrics::Render() const {
    std::string out;
    Family(out, "pawpath_relay_rooms", "gauge", "Rooms held, by state: waiting for the friend or playing.");
    Sample(out, "pawpath_relay_rooms", "state=\"waiting\"", std::to_string(waiting_.load()));
    Sample(out, "pawpath_relay_rooms", "state=\"playing\"", std::to_string(playing_.load()));
    Family(out, "pawpath_relay_peers", "gauge", "Clients connected, in a room or not yet.");
    Sample(out, "pawpath_relay_peers", "", std::to_string(peers_.load()));
    Family(out, "pawpath_relay_rooms_opened_total", "counter", "Rooms opened.");
    Sample(out, "pawpath_relay_rooms_opened_total", "", std::to_string(opened_.load()));
    ByReason(out, "pawpath_relay_rooms_closed_total", "Rooms closed, by reason.", kCloseReasons, closed_);
    Family(out, "pawpath_relay_messages_relayed_total", "counter", "Battle messages forwarded to the other player.");
    Sample(out, "pawpath_relay_messages_relayed_total", "", std::to_string(relayed_.load()));
    ByReason(out, "pawpath_relay_messages_dropped_total",
             "Messages dropped, by reason; each but let_go also ended its sender's room.", kDropReasons, dropped_);
    ByReason(out, "pawpath_relay_joins_refused_total", "Clients turned away before joining a room, by reason.",
             kRefuseReasons, refused_);
    const std::string_view latency = "pawpath_relay_latency_seconds";
    Family(out, latency, "histogram", "Seconds a forwarded message spent in the relay, socket to send.");
    // Buckets are stored apart but must be shown as running totals: counts of 2, 1, 0 come out as
    // 2, 3, 3.
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        cumulative += buckets_[i].load();
        const std::string le = i < kLatencyBounds.size() ? Number(kLatencyBounds[i]) : "+Inf";
        Sample(out, "pawpath_relay_latency_seconds_bucket", "le=\"" + le + "\"", std::to_string(cumulative));
    }
    Sample(out, "pawpath_relay_latency_seconds_sum", "", Number(latencySum_.load()));
    // Uses the running total and not a counter of its own, so it equals the +Inf bucket even when
    // messages are counted during the scrape.
    Sample(out, "pawpath_relay_latency_seconds_count", "", std::to_string(cumulative));
    return out;
}

}  // namespace pawpath::relay
