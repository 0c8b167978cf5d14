// pawpath-relay's command line, parsed and as the program it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <httplib.h>

#include <regex>

#include "PrometheusText.h"
#include "relay/RelayOptions.h"

namespace pawpath::relay {
namespace {

// Error texts are compared whole, so rewording a message or changing a limit in the parser means
// changing the rows here too.
TEST(RelayOptions, ReadsEveryOptionAndNamesWhatIsWrong) {
    const RelayOptions defaults = ParseRelayOptions({});
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults.config.port, 7777);
    EXPECT_EQ(defaults.config.bind, "127.0.0.1");
    EXPECT_EQ(defaults.config.settings.maxRooms, 1000);
    // An unset port is an empty optional and not 0, because 0 is itself a valid value in the range
    // 0..65535.
    EXPECT_FALSE(defaults.config.wsPort);
    EXPECT_FALSE(defaults.metricsPort);
    EXPECT_EQ(ParseRelayOptions({"--metrics-port", "9100"}).metricsPort, std::optional<std::uint16_t>(9100));
    // The certificate and key are accepted only as a pair and only with a WebSocket port; two rows
    // of the table below show the refusals.
    const RelayOptions wss = ParseRelayOptions({"--ws-port", "8443", "--tls-cert", "c.pem", "--tls-key", "k.pem"});
    ASSERT_TRUE(wss.ok()) << wss.error;
    EXPECT_EQ(wss.config.wsPort, std::optional<std::uint16_t>(8443));
    EXPECT_EQ(wss.config.tlsCert, "c.pem");
    EXPECT_EQ(wss.config.tlsKey, "k.pem");

    const RelayOptions set = ParseRelayOptions({"--port", "9000", "--bind", "127.0.0.2", "--max-rooms", "12",
                                                "--idle-timeout", "30", "--max-rate", "10", "--host-silence", "12",
                                                "--address-peers", "4", "--address-rooms", "2", "--address-joins", "9"});
    ASSERT_TRUE(set.ok()) << set.error;
    EXPECT_EQ(set.config.port, 9000);
    EXPECT_EQ(set.config.bind, "127.0.0.2");
    EXPECT_EQ(set.config.settings.maxRooms, 12);
    EXPECT_DOUBLE_EQ(set.config.settings.idleTimeout, 30.0);
    EXPECT_DOUBLE_EQ(set.config.settings.messagesPerSecond, 10.0);
    // None of the options given names the burst; with a rate of 10 it is expected to be twice
    // that.
    EXPECT_DOUBLE_EQ(set.config.settings.messageBurst, 20.0);
    EXPECT_DOUBLE_EQ(set.config.settings.hostSilence, 12.0);
    EXPECT_EQ(set.config.settings.perAddress.peers, 4);
    EXPECT_EQ(set.config.settings.perAddress.rooms, 2);
    EXPECT_DOUBLE_EQ(set.config.settings.perAddress.joinsPerMinute, 9.0);

    // The rows try values beyond both ends of a range as well as text that is no number. "nan"
    // needs its own row: it can be read as a floating-point value, and since each comparison with
    // it is false, a test for too small or too large would let it through.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--port", "70000"}, "--port must be 0..65535, not \"70000\""},
        {{"--max-rooms", "0"}, "--max-rooms must be 1..2000, not \"0\""},
        {{"--max-rooms", "5000"}, "--max-rooms must be 1..2000, not \"5000\""},
        {{"--idle-timeout", "nan"}, "--idle-timeout must be seconds in 0.1..86400, not \"nan\""},
        {{"--max-rate", "fast"}, "--max-rate must be 1..100000, not \"fast\""},
        {{"--address-peers", "0"}, "--address-peers must be 1..4095, not \"0\""},
        {{"--address-rooms", "2001"}, "--address-rooms must be 1..2000, not \"2001\""},
        {{"--host-silence", "-1"}, "--host-silence must be seconds in 0.1..86400, not \"-1\""},
        {{"--ws-port", "http"}, "--ws-port must be 0..65535, not \"http\""},
        {{"--metrics-port", "-1"}, "--metrics-port must be 0..65535, not \"-1\""},
        {{"--ws-port", "8443", "--tls-cert", "a.pem"}, "--tls-cert and --tls-key go together"},
        {{"--tls-cert", "a.pem", "--tls-key", "k.pem"}, "--tls-cert and --tls-key need --ws-port (they secure the WebSocket port)"},
        {{"--port"}, "option --port needs a value or is unknown"},
        {{"--colour", "red"}, "unknown option --colour"},
        {{"--bind", "localhost"}, "--bind needs a dotted IPv4 address such as 127.0.0.1 or 0.0.0.0, not \"localhost\""},
    };
    for (const auto& [args, error] : bad) EXPECT_EQ(ParseRelayOptions(args).error, error);
}

// The program on a free port of 127.0.0.1: says where it listens and where its metrics are, serves
// them, stops cleanly on SIGTERM.
TEST(RelayProgram, ListensOnLoopbackAndStopsOnSigterm) {
    // The child's standard output comes back through this pipe, which is how the test learns the
    // port the system chose.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        // Port 0 asks the system for a free port, so the test does not clash with whatever else is
        // listening on the machine.
        execl(PAWPATH_RELAY, PAWPATH_RELAY, "--port", "0", "--max-rooms", "3", "--metrics-port", "0",
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the exit handlers or
        // flushing the buffers that the child copied from the test process.
        _exit(127);
    }
    // The parent must give up its write end: while it stays open the pipe has no end of file, and
    // fgets would wait forever if the child died without printing.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, lines));
    const std::string first = line;
    EXPECT_NE(first.find(" listening on 127.0.0.1:"), std::string::npos) << first;
    EXPECT_NE(first.find(", at most 3 rooms"), std::string::npos) << first;
    std::smatch m;
    // The match keeps iterators into first, so that string must stay alive and unchanged until
    // m[1] has been read.
    ASSERT_TRUE(std::regex_search(first, m, std::regex(R"(metrics on http://127\.0\.0\.1:(\d+)/metrics)"))) << first;
    httplib::Client http("127.0.0.1", std::stoi(m[1]));
    http.set_read_timeout(10);
    const auto scraped = http.Get("/metrics");
    ASSERT_TRUE(scraped);
    const PrometheusScrape scrape = ParsePrometheusText(scraped->body);
    EXPECT_EQ(scrape.error, "");
    // A missing sample reads as NAN, which equals nothing, so this check also proves that the
    // counter is present before any room has opened.
    EXPECT_EQ(scrape["pawpath_relay_rooms_opened_total"], 0);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED is false for a process killed by the signal, so the relay has to catch SIGTERM and
    // return 0 by itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The child is gone by now, but what it wrote stays in the pipe until it is read.
    ASSERT_TRUE(std::fgets(line, sizeof line, lines));
    EXPECT_NE(std::string(line).find(" stopped with 0 rooms open"), std::string::npos) << line;
    std::fclose(lines);

    // popen captures standard output alone, so 2>&1 is needed to read error output as well.
    const std::string command = std::string(PAWPATH_RELAY) + " --max-rooms many 2>&1";
    FILE* bad = popen(command.c_str(), "r");
    ASSERT_TRUE(bad);
    std::string text;
    while (std::fgets(line, sizeof line, bad)) text += line;
    // pclose returns a wait status, not the exit code itself; WEXITSTATUS takes the code, 2 for a
    // bad command line, out of it.
    const int code = pclose(bad);
    EXPECT_EQ(WEXITSTATUS(code), 2);
    EXPECT_NE(text.find("pawpath-relay: --max-rooms must be 1..2000, not \"many\""), std::string::npos) << text;
}

}  // namespace
}  // namespace pawpath::relay
