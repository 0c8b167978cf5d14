#pragma once
// A real HTTP server on 127.0.0.1 for the length of a test, serving /remote_config.json with the
// handler the test gives. A handler may Hang(): it then holds the request unanswered until the
// server is destroyed.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace pawpath::test {

class LocalServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&, LocalServer&)>;

    explicit LocalServer(Handler handler) : handler_(std::move(handler)) {
        server_.Get("/remote_config.json", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests_;
            handler_(req, res, *this);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");  // listening from here on
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be lost, and the join would wait for ever.
        for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        server_.stop();
        thread_.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote_config.json"; }
    int Requests() const { return requests_; }
    bool Listening() const { return port_ > 0; }

    // Holds the request (bounded, so a broken test cannot hang the suite).
    void Hang() {
        std::unique_lock lock(mutex_);
        release_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
    }

    static void Serve(httplib::Response& res, int status, const std::string& body) {
        res.status = status;
        res.set_content(body, "application/json");
    }

private:
    Handler handler_;
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
};

// A port on 127.0.0.1 where nothing listens: connecting is refused.
inline int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace pawpath::test
