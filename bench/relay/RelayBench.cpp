// bench_relay: the relay on one thread (one core) serving rooms of simulated players on
// 127.0.0.1. Each room's two players live on the same client thread, so a message's send time and
// its arrival at the friend are read from one clock without locks. Two phases:
//
//   steady:     every player sends one battle message every 40 ms (25 a second, under the relay's
//               default limit of 30), so 500 rooms make 25,000 forwarded messages a second; the
//               figures are the forwarding rate and the one-way latency through the relay.
//   saturation: the per-client limit lifted, each player keeps 4 messages in flight; the figure
//               is the most the relay forwards a second on its one thread.
//
// The latency is measured end to end (client send -> relay -> friend's client), so it bounds the
// latency the relay adds from above. Everything is bounded: connecting gives up after 15 s, each
// phase runs a fixed time, and the run stops by itself.
//
// With --ws the relay also opens its WebSocket port and half the rooms are mixed: their guest is
// a WebSocket client (Boost.Beast, as a browser would be), their master an ENet peer.
//
// With --metrics the relay counts for its metrics port as pawpath-relay --metrics-port does (the
// port itself is not opened: nothing scrapes it), to show what the counting costs.
// usage: bench_relay [--rooms N] [--seconds S] [--pin] [--ws] [--metrics]   (defaults 500 rooms, 4 s per phase)
//   --pin keeps the relay's thread on core 0. It is one thread either way, so at most one core;
//   on a machine busy with other work, pinning ties it to a core that may be the busiest.
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <memory>

#include "net/BattleMessage.h"
#include "platform/net/Enet.h"
#include "relay/RelayMetrics.h"
#include "relay/RelayServer.h"

using namespace pawpath;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kClientThreads = 4;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

namespace beast = boost::beast;
using WebSocket = beast::websocket::stream<beast::tcp_stream>;

struct Player {
    ENetPeer* peer = nullptr;
    // A WebSocket player instead: its stream, what waits to be written, whether a write is out.
    std::unique_ptr<WebSocket> ws;
    beast::flat_buffer in;
    std::deque<std::vector<std::uint8_t>> out;
    bool writing = false;
    int friendIndex = 0;
    bool connected = false;
    bool assigned = false;
    bool joined = false;
    bool started = false;  // sent Start (master) or heard it (guest): it may move
    std::uint32_t sequence = 0;
    std::uint16_t turn = 0;
    Clock::time_point nextSend;
    std::vector<Clock::time_point> sentAt;  // by sequence number
    int inFlight = 0;
};

enum class Phase { Connect, Steady, Saturate, Stop };

struct Shared {
    std::atomic<Phase> phase{Phase::Connect};
    std::atomic<int> ready{0};       // players paired and started
    std::atomic<bool> measuring{false};
};

struct ThreadResult {
    std::vector<std::uint32_t> steadyMicros;
    std::vector<std::uint32_t> saturateMicros;
    std::uint64_t steadyReceived = 0;
    std::uint64_t saturateReceived = 0;
    bool failed = false;
};

void Pump(Player& p) {
    if (p.writing || p.out.empty()) return;
    p.writing = true;
    p.ws->async_write(boost::asio::buffer(p.out.front()), [&p](const boost::system::error_code& ec, std::size_t) {
        p.writing = false;
        if (ec) return;
        p.out.pop_front();
        Pump(p);
    });
}

void SendMessage(Player& p, net::Payload payload, Clock::time_point now) {
    const std::uint32_t seq = ++p.sequence;
    auto bytes = net::Encode({seq, std::move(payload)});
    if (p.ws) {
        p.out.push_back(std::move(bytes));
        Pump(p);
    } else {
        netio::SendReliable(p.peer, bytes);
    }
    if (p.sentAt.size() <= seq) p.sentAt.resize(seq + 1024);
    p.sentAt[seq] = now;
    ++p.inFlight;
}

// wsPort > 0: the guests of the first half of this thread's rooms are WebSocket clients.
void ClientThread(int index, int rooms, std::uint16_t port, std::uint16_t wsPort, Shared& shared,
                  ThreadResult& result) {
    boost::asio::io_context io;
    auto work = boost::asio::make_work_guard(io);  // run_for waits even with nothing queued
    ENetAddress local{};
    netio::NumericAddress("127.0.0.1", 0, local);  // the loopback interface only
    netio::HostPtr host(enet_host_create(&local, static_cast<std::size_t>(2 * rooms), 1, 0, 0));
    if (!host) {
        result.failed = true;
        return;
    }
    ENetAddress address{};
    netio::NumericAddress("127.0.0.1", port, address);
    std::vector<Player> players(static_cast<std::size_t>(2 * rooms));
    std::vector<std::size_t> wsConnected;  // WebSocket players whose handshake finished, for the loop
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> wsReceived;
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i].friendIndex = static_cast<int>(i ^ 1);
        if (wsPort > 0 && i % 2 == 1 && i < players.size() / 2) {
            Player& p = players[i];
            p.ws = std::make_unique<WebSocket>(io);
            const boost::asio::ip::tcp::endpoint relay(boost::asio::ip::make_address_v4("127.0.0.1"), wsPort);
            beast::get_lowest_layer(*p.ws).async_connect(relay, [&, i](const boost::system::error_code& ec) {
                Player& q = players[i];
                if (ec) return void(result.failed = true);
                beast::get_lowest_layer(*q.ws).socket().set_option(boost::asio::ip::tcp::no_delay(true));
                q.ws->async_handshake("127.0.0.1", "/", [&, i](const boost::system::error_code& e) {
                    if (e) return void(result.failed = true);
                    Player& r = players[i];
                    r.ws->binary(true);
                    wsConnected.push_back(i);
                    struct Reader {
                        std::vector<Player>& players;
                        std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>>& received;
                        ThreadResult& result;
                        std::size_t i;
                        void operator()() const {
                            Player& x = players[i];
                            x.ws->async_read(x.in, [*this](const boost::system::error_code& ec, std::size_t) {
                                Player& y = players[i];
                                if (ec) return void(result.failed = true);
                                const auto data = y.in.cdata();
                                const auto* b = static_cast<const std::uint8_t*>(data.data());
                                received.emplace_back(i, std::vector<std::uint8_t>(b, b + data.size()));
                                y.in.clear();
                                (*this)();
                            });
                        }
                    };
                    Reader{players, wsReceived, result, i}();
                });
            });
            continue;
        }
        players[i].peer = enet_host_connect(host.get(), &address, 1, 0);
        if (!players[i].peer) {
            result.failed = true;
            return;
        }
        players[i].peer->data = reinterpret_cast<void*>(i);
    }
    auto name = [index](std::size_t player) { return "b" + std::to_string(index) + "-" + std::to_string(player / 2); };
    bool startedAll = false;
    bool pacing = false;
    const auto steadyGap = std::chrono::milliseconds(40);

    // What a player does on its connection and on each message; the same for both transports.
    auto onConnect = [&](Player& p, Clock::time_point now) {
        p.connected = true;
        // Masters first: the even player of each room says Hello, the odd one once its friend
        // holds the room.
        if ((&p - players.data()) % 2 == 0) SendMessage(p, net::Hello{name(&p - players.data())}, now);
    };
    auto onReceive = [&](Player& p, std::span<const std::uint8_t> bytes, Clock::time_point now, Phase phase,
                         bool measuring) {
        const net::Decoded d = net::Decode(bytes);
        if (!d.ok()) {
            std::fprintf(stderr, "bench_relay: %s\n", d.detail.c_str());
            result.failed = true;
            return;
        }
        Player& friendPlayer = players[static_cast<std::size_t>(p.friendIndex)];
        const auto type = net::TypeOf(d.message.payload);
        if (type == net::MessageType::RoomAssigned) {
            p.assigned = true;
            if (std::get<net::RoomAssigned>(d.message.payload).master && friendPlayer.connected)
                SendMessage(friendPlayer, net::Hello{name(&p - players.data())}, now);
        } else if (type == net::MessageType::PeerJoined) {
            p.joined = true;
            if ((&p - players.data()) % 2 == 0) {
                SendMessage(p, net::Start{1, 1, true, 20000}, now);
                p.started = true;
                shared.ready.fetch_add(1);
            }
        } else if (type == net::MessageType::Start) {
            // A guest moves only once it heard Start: its moves and the master's Start may come
            // by different transports, and a Move before Start breaks the room's rules.
            p.started = true;
            shared.ready.fetch_add(1);
        } else if (type == net::MessageType::PeerLeft || type == net::MessageType::RoomFull ||
                   type == net::MessageType::Refused) {
            std::fprintf(stderr, "bench_relay: a player got %s (reason %d)\n", net::TypeName(type),
                         type == net::MessageType::PeerLeft
                             ? static_cast<int>(std::get<net::PeerLeft>(d.message.payload).reason)
                             : 0);
            result.failed = true;
        } else if (net::IsPeerMessage(type)) {
            // From the friend: its send time is in the friend's table.
            const std::uint32_t seq = d.message.sequence;
            if (friendPlayer.inFlight > 0) --friendPlayer.inFlight;
            if (measuring && seq < friendPlayer.sentAt.size() && type == net::MessageType::Move) {
                const auto micros = static_cast<std::uint32_t>(
                    std::chrono::duration_cast<std::chrono::microseconds>(now - friendPlayer.sentAt[seq]).count());
                if (phase == Phase::Steady) {
                    result.steadyMicros.push_back(micros);
                    ++result.steadyReceived;
                } else if (phase == Phase::Saturate) {
                    result.saturateMicros.push_back(micros);
                    ++result.saturateReceived;
                }
            }
        }
    };

    while (shared.phase.load(std::memory_order_relaxed) != Phase::Stop) {
        ENetEvent event;
        // Sleeps up to 1 ms when nothing comes, so idle players leave the cores to the relay; with
        // WebSocket players the wait is the sockets' half a millisecond each.
        int got = enet_host_service(host.get(), &event, wsPort > 0 ? 0 : 1);
        auto now = Clock::now();
        const Phase phase = shared.phase.load(std::memory_order_relaxed);
        const bool measuring = shared.measuring.load(std::memory_order_relaxed);
        while (got > 0) {
            Player& p = players[reinterpret_cast<std::size_t>(event.peer->data)];
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                onConnect(p, now);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                onReceive(p, {event.packet->data, event.packet->dataLength}, now, phase, measuring);
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                std::fprintf(stderr, "bench_relay: a player lost its connection\n");
                result.failed = true;
            }
            if (result.failed) break;
            got = enet_host_check_events(host.get(), &event);
        }
        if (wsPort > 0) {
            io.run_for(std::chrono::microseconds(500));
            now = Clock::now();
            for (std::size_t i : wsConnected) onConnect(players[i], now);
            wsConnected.clear();
            for (auto& [i, bytes] : wsReceived) onReceive(players[i], bytes, now, phase, measuring);
            wsReceived.clear();
        }
        if (result.failed) break;
        if (phase == Phase::Connect && !startedAll) {
            // Late masters: the guest's Hello waits for its master's RoomAssigned (above); a master
            // that connected after its guest sends here.
            for (std::size_t i = 1; i < players.size(); i += 2) {
                Player& guest = players[i];
                if (guest.connected && guest.sequence == 0 && players[i - 1].assigned)
                    SendMessage(guest, net::Hello{name(i)}, now);
            }
            startedAll = std::all_of(players.begin(), players.end(), [](const Player& p) { return p.joined; });
        }
        if (phase == Phase::Steady && !pacing) {
            pacing = true;
            for (std::size_t i = 0; i < players.size(); ++i)
                players[i].nextSend = now + std::chrono::microseconds((i * 40000) / players.size());
        }
        if (phase == Phase::Steady) {
            for (Player& p : players) {
                if (!p.started || now < p.nextSend) continue;
                // A thread held up by the machine does not make up for it with a burst.
                p.nextSend = std::max(p.nextSend + steadyGap, now);
                SendMessage(p, net::Move{++p.turn == 0 ? ++p.turn : p.turn, {1, 1}, {1, 2}}, now);
            }
        } else if (phase == Phase::Saturate) {
            for (Player& p : players)
                while (p.started && p.inFlight < 4) SendMessage(p, net::Move{++p.turn == 0 ? ++p.turn : p.turn, {1, 1}, {1, 2}}, now);
        }
        enet_host_flush(host.get());
    }
}

std::uint32_t Percentile(std::vector<std::uint32_t>& v, double q) {
    if (v.empty()) return 0;
    const std::size_t at = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
    return v[at];
}

}  // namespace

int main(int argc, char** argv) {
    int rooms = 500;
    double phaseSeconds = 4.0;
    bool pin = false;
    bool ws = false;
    bool metered = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--pin")) {
            pin = true;
        } else if (!std::strcmp(argv[i], "--ws")) {
            ws = true;
        } else if (!std::strcmp(argv[i], "--metrics")) {
            metered = true;
        } else if (!std::strcmp(argv[i], "--rooms") && i + 1 < argc) {
            rooms = std::clamp(std::atoi(argv[++i]), 4, 2000);
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            phaseSeconds = std::clamp(std::atof(argv[++i]), 0.5, 30.0);
        } else {
            std::fprintf(stderr, "usage: bench_relay [--rooms N] [--seconds S] [--pin] [--ws] [--metrics]\n");
            return 2;
        }
    }
    rooms -= rooms % kClientThreads;
    netio::EnetLibrary library;
    relay::RelayConfig config;
    config.port = 0;
    config.settings.maxRooms = rooms;
    config.settings.messagesPerSecond = 30;  // the default: the steady phase keeps under it
    config.settings.messageBurst = 60;
    // Every simulated player is on 127.0.0.1: one address holds them all.
    config.settings.perAddress = {4095, 2000, 1e6};
    if (ws) config.wsPort = 0;
    relay::RelayMetrics metrics;
    if (metered) config.watcher = &metrics;
    std::string error;
    // Only what goes wrong is printed: a room closed for a fault.
    auto server = relay::RelayServer::Open(config, [](std::string_view line) {
        if (line.find("closed: client") != std::string_view::npos) std::fprintf(stderr, "bench_relay: relay: %.*s\n", static_cast<int>(line.size()), line.data());
    }, &error);
    if (!server) {
        std::fprintf(stderr, "bench_relay: %s\n", error.c_str());
        return 1;
    }
    const std::uint16_t port = server->Port();
    const std::uint16_t wsPort = server->WsPort().value_or(0);

    Shared shared;
    std::atomic<bool> relayStop{false};
    std::atomic<bool> liftLimit{false};
    struct RelaySample {
        double cpu = 0;
        std::uint64_t forwarded = 0;
        Clock::time_point at;
    };
    std::atomic<int> sampleRequest{0};
    RelaySample samples[4];
    // The relay's own share of each forwarded message's latency, measured on its thread: the time
    // from the loop turn that read it off the socket to the flush that sent it on ("inside"), and
    // that plus the turn before it, which is the longest it can have waited in the socket while
    // the relay was busy ("busy bound"). A wait of the relay's thread for a core before it reads
    // the socket is in neither; the core taken away during a turn is in both.
    struct RelayLatency {
        std::vector<std::uint32_t> inside, bound;
    };
    RelayLatency relayLatency[2];  // steady, saturation
    double previousTurn = 0;
    server->ObserveTurns([&](double seconds, std::uint64_t forwarded) {
        if (metered) metrics.Latency(seconds, forwarded);
        const Phase phase = shared.phase.load(std::memory_order_relaxed);
        if (shared.measuring.load(std::memory_order_relaxed) && (phase == Phase::Steady || phase == Phase::Saturate)) {
            RelayLatency& l = relayLatency[phase == Phase::Steady ? 0 : 1];
            const auto inside = static_cast<std::uint32_t>(seconds * 1e6);
            const auto bound = static_cast<std::uint32_t>((seconds + previousTurn) * 1e6);
            l.inside.insert(l.inside.end(), forwarded, inside);
            l.bound.insert(l.bound.end(), forwarded, bound);
        }
        previousTurn = seconds;
    });
    std::thread relayThread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        if (pin) pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        int taken = 0;
        while (!relayStop.load(std::memory_order_relaxed)) {
            server->RunOnce(1);
            const int want = sampleRequest.load(std::memory_order_acquire);
            while (taken < want && taken < 4) {
                samples[taken] = {ThreadCpuSeconds(), server->Rooms().Forwarded(), Clock::now()};
                ++taken;
            }
        }
    });
    (void)liftLimit;

    std::vector<ThreadResult> results(kClientThreads);
    std::vector<std::thread> clients;
    for (int t = 0; t < kClientThreads; ++t)
        clients.emplace_back(ClientThread, t, rooms / kClientThreads, port, wsPort, std::ref(shared),
                             std::ref(results[t]));

    const auto connectStart = Clock::now();
    while (shared.ready.load() < 2 * rooms && Seconds(connectStart, Clock::now()) < 15.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double pairSeconds = Seconds(connectStart, Clock::now());
    const bool paired = shared.ready.load() >= 2 * rooms;
    std::printf("rooms: %d (%d players%s), paired in %.2f s%s\n", rooms, 2 * rooms,
                ws ? ", half the rooms mixed: an ENet master and a WebSocket guest" : ", all ENet", pairSeconds,
                paired ? "" : " -- NOT ALL PAIRED");

    auto sample = [&](int n) {
        sampleRequest.store(n, std::memory_order_release);
        while (true) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (samples[n - 1].at != Clock::time_point{}) break;
        }
    };
    // Steady: half a second to settle, then measure.
    shared.phase = Phase::Steady;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    shared.measuring = true;
    sample(1);
    std::this_thread::sleep_for(std::chrono::duration<double>(phaseSeconds));
    sample(2);
    shared.measuring = false;
    // Saturation: no per-client limit (the rules read their settings at each message).
    const_cast<relay::RelaySettings&>(server->Rooms().Settings()).messagesPerSecond = 1e9;
    const_cast<relay::RelaySettings&>(server->Rooms().Settings()).messageBurst = 1e9;
    shared.phase = Phase::Saturate;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    shared.measuring = true;
    sample(3);
    std::this_thread::sleep_for(std::chrono::duration<double>(phaseSeconds));
    sample(4);
    shared.phase = Phase::Stop;
    for (auto& c : clients) c.join();
    relayStop = true;
    relayThread.join();

    std::vector<std::uint32_t> steady, saturate;
    bool failed = !paired;
    for (auto& r : results) {
        steady.insert(steady.end(), r.steadyMicros.begin(), r.steadyMicros.end());
        saturate.insert(saturate.end(), r.saturateMicros.begin(), r.saturateMicros.end());
        failed = failed || r.failed;
    }
    auto report = [](const char* name, const RelaySample& a, const RelaySample& b, std::vector<std::uint32_t>& lat,
                     RelayLatency& relay) {
        const double wall = Seconds(a.at, b.at);
        const double cpu = b.cpu - a.cpu;
        const double rate = static_cast<double>(b.forwarded - a.forwarded) / wall;
        std::printf("%-10s forwarded %.0f messages/s on one relay thread (relay CPU %.0f%% of one core, %.0f "
                    "messages per CPU-second)\n",
                    name, rate, 100.0 * cpu / wall, static_cast<double>(b.forwarded - a.forwarded) / cpu);
        std::printf("%-10s   end to end (client -> relay -> client)  p50 %7u us  p99 %7u us  max %7u us  (%zu samples)\n",
                    "", Percentile(lat, 0.50), Percentile(lat, 0.99), Percentile(lat, 1.0), lat.size());
        std::printf("%-10s   inside the relay                        p50 %7u us  p99 %7u us  max %7u us\n", "",
                    Percentile(relay.inside, 0.50), Percentile(relay.inside, 0.99), Percentile(relay.inside, 1.0));
        std::printf("%-10s   inside + the busy turn before it        p50 %7u us  p99 %7u us  max %7u us\n", "",
                    Percentile(relay.bound, 0.50), Percentile(relay.bound, 0.99), Percentile(relay.bound, 1.0));
        return rate;
    };
    const double steadyRate = report("steady", samples[0], samples[1], steady, relayLatency[0]);
    const std::uint32_t addedP99 = Percentile(relayLatency[0].bound, 0.99);
    const std::uint32_t endToEndP99 = Percentile(steady, 0.99);
    report("saturation", samples[2], samples[3], saturate, relayLatency[1]);
    const bool met = !failed && paired && steadyRate >= 20000 && addedP99 < 2000;
    std::printf("targets (%d rooms paired, >= 20000 messages/s, p99 added by the relay < 2000 us): %s%s\n", rooms,
                met ? "met" : "NOT MET", failed ? " (a client failed)" : "");
    std::printf("end to end p99 %s 2000 us (includes the client threads and the machine's scheduler)\n",
                endToEndP99 < 2000 ? "under" : "over");
    return met ? 0 : 1;
}
