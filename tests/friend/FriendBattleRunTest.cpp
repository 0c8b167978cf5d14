// Friend battles between processes, as two players would have them: a relay and two headless
// games on 127.0.0.1, each game played by its autoplay bot at the wall clock's pace. Every wait
// is bounded; every process is killed at the end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/BattleMessage.h"
#include "platform/net/RelayLink.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A child process with its standard output in a file.
class Process {
public:
    Process(std::vector<std::string> args, fs::path out) : out_(std::move(out)) {
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Process() {
        if (running()) Kill(SIGKILL);
    }
    bool running() {
        if (pid_ <= 0 || exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        return !exited_;
    }
    // Waits up to `seconds` for the exit; its code, or -1000 when still running.
    int Wait(double seconds) {
        const double until = Now() + seconds;
        while (running() && Now() < until) std::this_thread::sleep_for(20ms);
        return running() ? -1000 : code_;
    }
    void Kill(int signal) {
        kill(pid_, signal);
        Wait(10);
    }
    std::string Output() const { return ReadFile(out_); }
    // Waits up to `seconds` for `text` in the output.
    bool WaitForOutput(const std::string& text, double seconds) {
        const double until = Now() + seconds;
        while (Now() < until) {
            if (Output().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    fs::path out_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = 0;
};

class FriendBattleRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pawpath-friend-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
        relay_ = std::make_unique<Process>(std::vector<std::string>{PAWPATH_RELAY, "--port", "0"}, dir_ / "relay.out");
        // The relay names its port on its first line.
        ASSERT_TRUE(relay_->WaitForOutput("listening on 127.0.0.1:", 30));
        std::smatch m;
        const std::string out = relay_->Output();
        ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(listening on 127\.0\.0\.1:(\d+),)")));
        port_ = m[1];
    }
    void TearDown() override {
        players_.clear();
        relay_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Relay() const { return "127.0.0.1:" + port_; }
    fs::path Data(const std::string& name) const { return dir_ / name; }
    void SetLevel(const std::string& name, int level) {
        fs::create_directories(Data(name));
        const std::string command = std::string(PAWPATH_PROGRESS) + " --data-dir '" + Data(name).string() +
                                    "' --level " + std::to_string(level) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    Process& Player(const std::string& name, const std::string& room, int seed, std::string relay = {},
                    std::vector<std::string> more = {}) {
        std::vector<std::string> args{PAWPATH_BINARY, "--headless", "--scene", "GameScene", "--autoplay", "--battles", "1",
                                      "--room", room, "--relay", relay.empty() ? Relay() : relay, "--seed",
                                      std::to_string(seed), "--data-dir", Data(name).string(), "--fixed-dt", "0.0166667"};
        args.insert(args.end(), more.begin(), more.end());
        players_.push_back(std::make_unique<Process>(std::move(args), dir_ / (name + ".out")));
        return *players_.back();
    }
    // Waits up to `seconds` for `text` in the game's log file.
    bool WaitForLog(const std::string& name, const std::string& text, double seconds) {
        const double until = Now() + seconds;
        while (Now() < until) {
            if (ReadFile(Data(name) / "pawpath.log").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    int Saved(const std::string& name, const std::string& key) {
        Log::SetEchoToStderr(false);
        auto store = KeyValueStore::Open(Data(name) / "pawpath.db");
        return store->ReadInt(key, -1);
    }
    int SavedLevel(const std::string& name) { return Saved(name, "Current_Level"); }
    // The name as the title's name field saves it.
    void SetName(const std::string& name, const std::string& typed) {
        Log::SetEchoToStderr(false);
        auto store = KeyValueStore::Open(Data(name) / "pawpath.db");
        ASSERT_TRUE(store->WriteString("Key_player_name", typed));
        store->Flush();
    }

    fs::path dir_;
    std::unique_ptr<Process> relay_;
    std::string port_;
    std::vector<std::unique_ptr<Process>> players_;
};

struct BattleLine {
    bool won = false;
    std::string yours, theirs;
    bool forfeit = false;
};

bool ParseBattleLine(const std::string& out, BattleLine& line) {
    std::smatch m;
    if (!std::regex_search(out, m,
                           std::regex(R"(battle 1 (won|lost), your time (\d+\.\d) s, opponent time (\d+\.\d) s( by forfeit)?)")))
        return false;
    line = {m[1] == "won", m[2], m[3], m[4].matched};
    return true;
}

TEST_F(FriendBattleRun, TwoGamesPlayOneBattleAndTellTheSameResultFromOppositeSides) {
    SetLevel("a", 5);
    SetLevel("b", 9);
    // Each side shows the name the other typed on its title.
    SetName("a", "Mia");
    SetName("b", "L\u00e9o");
    Process& a = Player("a", "cats", 1);
    ASSERT_TRUE(relay_->WaitForOutput("room \"cats\" opened", 60));
    Process& b = Player("b", "cats", 2);
    ASSERT_TRUE(relay_->WaitForOutput("room \"cats\" paired", 60));
    // A third game in the full room is turned away with the reason, and the battle goes on.
    Process& c = Player("c", "cats", 3);
    ASSERT_EQ(c.Wait(90), 0) << c.Output();
    EXPECT_NE(c.Output().find("battle 1 stopped: That room already has two players. Choose another name."),
              std::string::npos)
        << c.Output();
    EXPECT_NE(relay_->Output().find("room \"cats\" full: refused a third player"), std::string::npos);
    ASSERT_EQ(a.Wait(240), 0) << a.Output();
    ASSERT_EQ(b.Wait(60), 0) << b.Output();
    BattleLine la, lb;
    ASSERT_TRUE(ParseBattleLine(a.Output(), la)) << a.Output();
    ASSERT_TRUE(ParseBattleLine(b.Output(), lb)) << b.Output();
    EXPECT_NE(la.won, lb.won);
    EXPECT_EQ(la.yours, lb.theirs);
    EXPECT_EQ(la.theirs, lb.yours);
    EXPECT_FALSE(la.forfeit || lb.forfeit);
    const std::string relayOut = relay_->Output();
    EXPECT_NE(relayOut.find("room \"cats\" paired"), std::string::npos) << relayOut;
    // Both dealt the same battle board, with the same slide, from the master's seed.
    const std::string logA = ReadFile(Data("a") / "pawpath.log"), logB = ReadFile(Data("b") / "pawpath.log");
    std::smatch ma, mb;
    const std::regex started(R"(started with seed (\d+), level (\d+))");
    ASSERT_TRUE(std::regex_search(logA, ma, started)) << logA;
    ASSERT_TRUE(std::regex_search(logB, mb, started)) << logB;
    EXPECT_EQ(ma[0], mb[0]);
    const std::regex board(R"(Battle against .+ on (\d+ x \d+, seed \d+))");
    ASSERT_TRUE(std::regex_search(logA, ma, board));
    ASSERT_TRUE(std::regex_search(logB, mb, board));
    EXPECT_EQ(ma[1], mb[1]);
    EXPECT_GE(std::stoi(ma[1]) * std::stoi(ma[1].str().substr(ma[1].str().find('x') + 1)), 48) << "a middle-size board";
    // The guest has the master's name with the Start, the master the guest's with its answer;
    // each plate shows it.
    EXPECT_NE(logB.find("Battle plates: L\u00e9o against Mia"), std::string::npos) << logB;
    EXPECT_NE(logA.find("Battle plates: Mia against L\u00e9o"), std::string::npos) << logA;
}

TEST_F(FriendBattleRun, AKilledPlayerLosesByForfeitWithinSeconds) {
    SetLevel("a", 20);
    Process& a = Player("a", "dogs", 3);
    ASSERT_TRUE(relay_->WaitForOutput("room \"dogs\" opened", 60));
    Process& b = Player("b", "dogs", 4);
    ASSERT_TRUE(relay_->WaitForOutput("room \"dogs\" paired", 60));
    ASSERT_TRUE(WaitForLog("a", "Battle against Friend", 60) && WaitForLog("b", "Battle against Friend", 60));
    std::this_thread::sleep_for(1s);  // into the battle
    ASSERT_TRUE(a.running() && b.running()) << a.Output() << b.Output();
    const double killed = Now();
    a.Kill(SIGKILL);
    // The relay misses the killed player within ENet's peer time-out (3 to 6 s); the friend's
    // result follows in its next frame. A heavily loaded machine adds seconds of frames.
    ASSERT_TRUE(b.WaitForOutput("by forfeit", 60)) << b.Output();
    EXPECT_LT(Now() - killed, 20.0);
    ASSERT_EQ(b.Wait(60), 0) << b.Output();
    BattleLine line;
    ASSERT_TRUE(ParseBattleLine(b.Output(), line)) << b.Output();
    EXPECT_TRUE(line.won);
    EXPECT_TRUE(line.forfeit);
    EXPECT_EQ(Saved("b", "Key_win_times"), 1) << "a forfeit counts in the records";
    EXPECT_NE(relay_->Output().find("room \"dogs\" closed: a player's connection was lost"), std::string::npos);
}

TEST_F(FriendBattleRun, WhenTheRelayDiesBothStopKeepTheirProgressAndReachTheTitle) {
    SetLevel("a", 20);
    SetLevel("b", 7);
    Process& a = Player("a", "owls", 5);
    ASSERT_TRUE(relay_->WaitForOutput("room \"owls\" opened", 60));
    Process& b = Player("b", "owls", 6);
    ASSERT_TRUE(relay_->WaitForOutput("room \"owls\" paired", 60));
    ASSERT_TRUE(WaitForLog("a", "Battle against Friend", 60) && WaitForLog("b", "Battle against Friend", 60));
    std::this_thread::sleep_for(1s);
    relay_->Kill(SIGKILL);
    // The bot answers the message and exits once the title is back.
    ASSERT_EQ(a.Wait(60), 0) << a.Output();
    ASSERT_EQ(b.Wait(60), 0) << b.Output();
    for (Process* p : {&a, &b})
        EXPECT_NE(p->Output().find("battle 1 stopped: Connection lost: the connection to the relay was lost."),
                  std::string::npos)
            << p->Output();
    EXPECT_EQ(SavedLevel("a"), 20);
    EXPECT_EQ(SavedLevel("b"), 7);
}

// Nothing answers at the relay's address (a UDP socket that never reads): the game keeps its
// frames coming while it tries, gives up after the link's connect time-out with the reason, and
// no frame ever waited on the network (a blocking connect would hold one frame for seconds).
TEST_F(FriendBattleRun, ASilentRelayNeverHoldsUpAFrame) {
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string where = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    Process& p = Player("p", "bats", 8, where, {"--stats"});
    const int code = p.Wait(120);
    close(silent);
    ASSERT_EQ(code, 0) << p.Output();
    const std::string out = p.Output();
    EXPECT_NE(out.find("battle 1 stopped: Connection lost: the relay at " + where + " did not answer."),
              std::string::npos)
        << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(stats: frames (\d+), update p50 [\d.]+ ms p99 [\d.]+ ms max ([\d.]+) ms)")))
        << out;
    // Frames went on while it tried (5 s at 60 a second on a quiet machine, a handful on a very
    // busy one), and none took anything like the connect time-out: a frame that had waited for
    // the answer would have taken all of it.
    EXPECT_GT(std::stol(m[1]), 2) << out;
    EXPECT_LT(std::stod(m[2]), netio::RelayLink::kConnectTimeout * 1000.0) << out;
}

// A client that speaks the protocol badly joins an honest game's room: the game stops the battle
// with the reason and no board change, and exits cleanly; the relay serves on.
TEST_F(FriendBattleRun, AHostileFriendStopsTheBattleAndNothingElse) {
    Process& honest = Player("honest", "foxes", 7);
    ASSERT_TRUE(relay_->WaitForOutput("room \"foxes\" opened", 60));
    netio::RelayLink link;
    std::string error;
    ASSERT_TRUE(link.Open(Relay(), Now(), &error)) << error;
    std::uint32_t sequence = 0;
    bool started = false;
    const double until = Now() + 60;
    while (!started && Now() < until) {
        std::vector<netio::RelayLink::Event> events;
        link.Poll(Now(), events);
        for (const auto& e : events) {
            if (e.kind == netio::RelayLink::Event::Kind::Connected)
                link.Send(net::Encode({++sequence, net::Hello{"foxes"}}));
            if (e.kind == netio::RelayLink::Event::Kind::Message) {
                const net::Decoded d = net::Decode(e.bytes);
                if (d.ok() && net::TypeOf(d.message.payload) == net::MessageType::Start) started = true;
            }
        }
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(started) << honest.Output();
    // Well-formed, so the relay forwards it, but made in the master's turn: out of turn.
    link.Send(net::Encode({++sequence, net::TurnTime{1, 500, false}}));
    link.Send(net::Encode({++sequence, net::Move{1, {0, 0}, {0, 1}}}));
    ASSERT_EQ(honest.Wait(120), 0) << honest.Output();
    EXPECT_NE(honest.Output().find("battle 1 stopped: Your friend's move for turn 1 came in turn 2"), std::string::npos)
        << honest.Output();
    EXPECT_TRUE(relay_->running());
}

TEST_F(FriendBattleRun, RetryAfterAFriendBattleMeetsTheSameFriendAgain) {
    // Each bot presses Retry on its result: both go back into the same room, and play again.
    Process& a = Player("a", "owls", 11, {}, {"--battles", "2"});
    ASSERT_TRUE(relay_->WaitForOutput("room \"owls\" opened", 60));
    Process& b = Player("b", "owls", 12, {}, {"--battles", "2"});
    ASSERT_EQ(a.Wait(240), 0) << a.Output();
    ASSERT_EQ(b.Wait(60), 0) << b.Output();
    const std::regex line(R"(battle (\d) (won|lost), your time (\d+\.\d) s, opponent time (\d+\.\d) s)");
    std::vector<std::smatch> ofA, ofB;
    const std::string outA = a.Output(), outB = b.Output();
    for (auto it = std::sregex_iterator(outA.begin(), outA.end(), line); it != std::sregex_iterator(); ++it) ofA.push_back(*it);
    for (auto it = std::sregex_iterator(outB.begin(), outB.end(), line); it != std::sregex_iterator(); ++it) ofB.push_back(*it);
    ASSERT_EQ(ofA.size(), 2u) << outA;
    ASSERT_EQ(ofB.size(), 2u) << outB;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(ofA[i][2], ofB[i][2]) << "battle " << i + 1 << ": one side won";
        EXPECT_EQ(ofA[i][3], ofB[i][4]);
        EXPECT_EQ(ofA[i][4], ofB[i][3]);
    }
    // The relay paired the two twice, in the same room.
    const std::string relayOut = relay_->Output();
    const auto paired = [&relayOut] {
        int n = 0;
        for (std::size_t at = 0; (at = relayOut.find("room \"owls\" paired", at)) != std::string::npos; ++at) ++n;
        return n;
    };
    EXPECT_EQ(paired(), 2) << relayOut;
}

}  // namespace
}  // namespace pawpath
