// The relay's metrics port, scraped while two clients battle through the relay on 127.0.0.1: the
// text must parse as Prometheus text and its numbers must be the battle's.
#include <httplib.h>

#include "relay/MetricsPort.h"
#include "relay/RelayMetrics.h"
#include "PrometheusText.h"
#include "RelayTestKit.h"

namespace pawpath::relay {
namespace {

// The reader is strict enough to catch what a scraper would refuse.
TEST(PrometheusText, RefusesWhatAScraperWould) {
    // The well-formed text comes first, so that a reader which refuses everything cannot pass. A
    // sample is looked up by its name and labels exactly as written.
    const std::string good = "# HELP a_total A.\n# TYPE a_total counter\na_total{reason=\"x\"} 3\n";
    ASSERT_EQ(ParsePrometheusText(good).error, "");
    EXPECT_EQ(ParsePrometheusText(good)["a_total{reason=\"x\"}"], 3);
    const std::pair<std::string, std::string> bad[] = {
        {"# TYPE a counter\na 1", "line 0: the text does not end in a newline"},
        {"a 1\n", "line 1: a sample of a before its TYPE"},
        {"# TYPE a counter\na one\n", "line 2: not a number: one"},
        {"# TYPE a counter\na{b=c} 1\n", "line 2: not a sample: a{b=c} 1"},
        {"# TYPE a counter\na -1\n", "line 2: a counter below 0: a -1"},
        {"# TYPE a gauge\n# TYPE a gauge\n", "line 2: a second TYPE for a"},
        {"# TYPE a gauge\n# TYPE b gauge\na 1\nb 1\na{x=\"1\"} 2\n", "line 5: the samples of a are not together"},
        {"# TYPE h histogram\nh_bucket{le=\"1\"} 2\nh_bucket{le=\"2\"} 1\n",
         "line 3: buckets that do not add up at le=2"},
        {"# TYPE h histogram\nh_bucket{le=\"1\"} 2\nh_count 2\n", "line 3: h has no +Inf bucket before its count"},
        {"# TYPE h histogram\nh_bucket{le=\"+Inf\"} 2\nh_count 3\n", "line 3: h_count differs from its +Inf bucket"},
        {"# TYPE a gauge\na 1\na 2\n", "line 3: a second sample a"},
    };
    for (const auto& [text, error] : bad) EXPECT_EQ(ParsePrometheusText(text).error, error) << text;
}

// Runs a relay and a metrics port over one shared RelayMetrics: the relay's thread feeds it and
// the port serves it. The order of the members matters, since they are destroyed in reverse: the
// port and the relay must be gone before the metrics they use.
class RelayMetricsRun : public ::testing::Test {
protected:
    RelayMetrics metrics;
    // The first function sets the metrics as the watcher in the relay's config; the second passes
    // on measured latencies, each with the number of messages it stands for.
    RelayThread relay{{}, {}, [this](RelayConfig& c) { c.watcher = &metrics; },
                      [this](double seconds, std::uint64_t count) { metrics.Latency(seconds, count); }};
    std::unique_ptr<MetricsPort> port;

    void SetUp() override {
        std::string error;
        // Port 0 takes a free port, and Scrape asks the opened object which one it got. A failed
        // Open leaves port null and the reason in error.
        port = MetricsPort::Open("127.0.0.1", 0, metrics, &error);
        ASSERT_TRUE(port) << error;
    }
    // Uses EXPECT, because ASSERT works only in functions that return void. With no response it
    // returns an empty scrape, whose lookups all give NAN.
    PrometheusScrape Scrape() {
        httplib::Client http("127.0.0.1", port->Port());
        http.set_connection_timeout(10);
        http.set_read_timeout(10);
        const auto response = http.Get("/metrics");
        EXPECT_TRUE(response);
        if (!response) return {};
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
        PrometheusScrape scrape = ParsePrometheusText(response->body);
        EXPECT_EQ(scrape.error, "") << response->body;
        return scrape;
    }
    // Scrapes until `done` holds of the numbers (the relay's thread counts as it goes), 15 s at most.
    template <class F>
    PrometheusScrape ScrapeUntil(Client& pump, F done) {
        PrometheusScrape scrape;
        // The assignment inside the condition keeps the latest scrape, so the caller gets the one
        // that met the condition or, after a timeout, the last one tried. The outcome of the wait
        // is not passed on, so callers must check the numbers again.
        pump.WaitUntil([&] { return done(scrape = Scrape()); });
        return scrape;
    }
};

TEST_F(RelayMetricsRun, AScrapeDuringABattleCountsItsRoomsPeersMessagesAndDrops) {
    // Master and guest fill the room "cats", alone waits in "dogs", and third is turned away from
    // the full "cats". That makes two rooms opened, one playing and one waiting, with three peers
    // left.
    Client master(relay.Address()), guest(relay.Address()), third(relay.Address()), alone(relay.Address());
    Pair(master, guest, "cats");
    ASSERT_TRUE(alone.WaitConnected());
    alone.Send(net::Hello{"dogs"});
    ASSERT_TRUE(alone.WaitFor(net::RoomAssigned{true}));
    // The battle: five messages through the relay.
    master.Send(net::Start{42, 7, true, 20000});
    master.Send(net::Move{1, {0, 0}, {0, 3}});
    master.Send(net::TurnTime{1, 1500, false});
    // Waiting for the last message in each direction makes sure that all five have passed through
    // the relay before the numbers are read.
    ASSERT_TRUE(guest.WaitFor(net::TurnTime{1, 1500, false}));
    guest.Send(net::Move{2, {1, 1}, {2, 1}});
    guest.Send(net::Chat{2});
    ASSERT_TRUE(master.WaitFor(net::Chat{2}));
    ASSERT_TRUE(third.WaitConnected());
    third.Send(net::Hello{"cats"});
    ASSERT_TRUE(third.WaitFor(net::RoomFull{}));
    ASSERT_TRUE(third.WaitClosed());

    PrometheusScrape during = ScrapeUntil(master, [](const PrometheusScrape& s) { return s["pawpath_relay_peers"] == 3; });
    EXPECT_EQ(during["pawpath_relay_rooms{state=\"playing\"}"], 1);
    EXPECT_EQ(during["pawpath_relay_rooms{state=\"waiting\"}"], 1);
    EXPECT_EQ(during["pawpath_relay_peers"], 3);  // the third is gone
    EXPECT_EQ(during["pawpath_relay_rooms_opened_total"], 2);
    // Start, Move and TurnTime from the master, Move and Chat from the guest. The Hellos and the
    // relay's own answers are not counted.
    EXPECT_EQ(during["pawpath_relay_messages_relayed_total"], 5);
    EXPECT_EQ(during["pawpath_relay_joins_refused_total{reason=\"room_full\"}"], 1);
    EXPECT_EQ(during["pawpath_relay_latency_seconds_count"], 5);  // every relayed message timed
    EXPECT_GT(during["pawpath_relay_latency_seconds_sum"], 0);
    // Bucket bounds written as plain decimals, as a dashboard's query names them.
    EXPECT_FALSE(std::isnan(during["pawpath_relay_latency_seconds_bucket{le=\"0.00025\"}"]));
    for (const auto& [type, value] : during.types) EXPECT_TRUE(value == "counter" || value == "gauge" || value == "histogram");

    // The guest breaks the sequence: its room ends, counted under both reasons; the other room
    // ends by its player's goodbye.
    guest.SendRaw(net::Encode({9, net::Chat{1}}));
    // The hand-written number 9 is out of sequence for the guest. The relay ends the room, and the
    // master learns of it as a Protocol departure.
    ASSERT_TRUE(master.WaitFor(net::PeerLeft{net::LeftReason::Protocol}));
    alone.link().Close();
    const PrometheusScrape after = ScrapeUntil(master, [](const PrometheusScrape& s) {
        return s["pawpath_relay_peers"] == 0 && s["pawpath_relay_rooms{state=\"waiting\"}"] == 0;
    });
    EXPECT_EQ(after["pawpath_relay_peers"], 0);
    EXPECT_EQ(after["pawpath_relay_rooms{state=\"playing\"}"], 0);
    EXPECT_EQ(after["pawpath_relay_rooms{state=\"waiting\"}"], 0);
    // One bad message shows up in two counters: as a dropped message under "sequence" and as a
    // closed room under "protocol".
    EXPECT_EQ(after["pawpath_relay_messages_dropped_total{reason=\"sequence\"}"], 1);
    // Comparing with 0 also requires the sample to exist: a reason that never occurred is still
    // listed.
    EXPECT_EQ(after["pawpath_relay_messages_dropped_total{reason=\"rate\"}"], 0);
    EXPECT_EQ(after["pawpath_relay_rooms_closed_total{reason=\"protocol\"}"], 1);
    EXPECT_EQ(after["pawpath_relay_rooms_closed_total{reason=\"quit\"}"], 1);
    // Still five, since the out-of-sequence Chat was not passed on.
    EXPECT_EQ(after["pawpath_relay_messages_relayed_total"], 5);
}

TEST_F(RelayMetricsRun, OnlyMetricsIsServed) {
    httplib::Client http("127.0.0.1", port->Port());
    http.set_read_timeout(10);
    // The second path begins with /metrics, so matching on a prefix alone would not be enough.
    for (const char* path : {"/", "/metrics/../x", "/favicon.ico"}) {
        const auto response = http.Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 404) << path;
    }
    // The right path with another method gets the same 404.
    EXPECT_EQ(http.Post("/metrics", "x", "text/plain")->status, 404);
}

}  // namespace
}  // namespace pawpath::relay
