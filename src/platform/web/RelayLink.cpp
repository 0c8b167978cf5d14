// The link to the relay in the browser: the page's own WebSocket (emscripten's API), to the
// relay's WebSocket port, with the same events as the desktop's ENet link. The browser calls back
// between frames; the callbacks only queue what happened, and Poll hands it on in the frame, so the
// game sees the link exactly as on the desktop.
#include "platform/net/RelayLink.h"

#include <emscripten/websocket.h>

#include <deque>

#include "platform/net/HostPort.h"

namespace pawpath::netio {

// The browser's callbacks get this object's address as their data, so it lives on the heap behind
// state_ and must outlast them. The phase decides which callbacks still count: what arrives in a
// phase that does not expect it is ignored.
struct RelayLink::State {
    enum class Phase { Idle, Connecting, Connected, Closed };
    // 0 means no socket, which makes a second Release do nothing.
    EMSCRIPTEN_WEBSOCKET_T socket = 0;
    Phase phase = Phase::Idle;
    std::string url;
    double openedAt = 0;
    std::deque<Event> pending;  // from the browser's callbacks, for the next Poll
    bool quiet = false;          // closed on purpose: nothing more is reported

    void Push(Event::Kind kind, std::vector<std::uint8_t> bytes = {}, std::string reason = {}) {
        if (quiet) return;
        Event e;
        e.kind = kind;
        e.bytes = std::move(bytes);
        e.reason = std::move(reason);
        pending.push_back(std::move(e));
    }
    // The callbacks are taken off before the socket is deleted, so none can come later with a
    // pointer to a State that is gone.
    void Release() {
        if (!socket) return;
        emscripten_websocket_set_onopen_callback(socket, nullptr, nullptr);
        emscripten_websocket_set_onmessage_callback(socket, nullptr, nullptr);
        emscripten_websocket_set_onerror_callback(socket, nullptr, nullptr);
        emscripten_websocket_set_onclose_callback(socket, nullptr, nullptr);
        emscripten_websocket_delete(socket);
        socket = 0;
    }
};

RelayLink::RelayLink() : state_(std::make_unique<State>()) {}

// Goes silent first, then closes, then unhooks and deletes, all while State still exists. 1000 is
// WebSocket's code for a normal close.
RelayLink::~RelayLink() {
    state_->quiet = true;
    if (state_->socket && state_->phase != State::Phase::Closed) emscripten_websocket_close(state_->socket, 1000, "goodbye");
    state_->Release();
}

// True means only that connecting has begun; success or failure after that comes as an event from
// Poll. On false, the reason is in error when the caller gave one.
bool RelayLink::Open(std::string_view address, double now, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (const std::string why = CheckWebSocketUrl(address); !why.empty())
        return fail(IsWebSocketUrl(address) ? why
                                            : why + " (a page reaches the relay over WebSocket: ?relay=wss://HOST:PORT)");
    if (!emscripten_websocket_is_supported()) return fail("this browser has no WebSocket");
    State& s = *state_;
    // The copy gives the C interface the terminating zero a string_view may lack, and keeps the
    // address for the messages made later.
    s.url = std::string(address);
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = s.url.c_str();
    attributes.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
    // The browser interface reports failure as zero or a negative number. The phase has not
    // changed yet, so a failed Open does not count as connecting.
    if (socket <= 0) return fail("the browser would not open a WebSocket to " + s.url);
    s.socket = socket;
    s.phase = State::Phase::Connecting;
    s.openedAt = now;
    emscripten_websocket_set_onopen_callback(socket, &s, [](int, const EmscriptenWebSocketOpenEvent*, void* data) {
        auto* s = static_cast<State*>(data);
        // An open that arrives after Poll has given up finds the phase Closed and is not reported.
        if (s->phase == State::Phase::Connecting) {
            s->phase = State::Phase::Connected;
            s->Push(Event::Kind::Connected);
        }
        return EM_TRUE;
    });
    emscripten_websocket_set_onmessage_callback(socket, &s, [](int, const EmscriptenWebSocketMessageEvent* e, void* data) {
        auto* s = static_cast<State*>(data);
        if (s->phase != State::Phase::Connected) return EM_TRUE;
        if (e->isText) {
            // The relay sends binary messages only: a text one cannot be a battle message.
            s->phase = State::Phase::Closed;
            s->Push(Event::Kind::Closed, {}, "the relay sent text instead of a battle message");
            return EM_TRUE;
        }
        // Copies the bytes, so the event owns them until Poll hands it on.
        s->Push(Event::Kind::Message, std::vector<std::uint8_t>(e->data, e->data + e->numBytes));
        return EM_TRUE;
    });
    // A close follows every error, with its code: the close alone is reported.
    emscripten_websocket_set_onerror_callback(socket, &s,
                                              [](int, const EmscriptenWebSocketErrorEvent*, void*) { return EM_TRUE; });
    emscripten_websocket_set_onclose_callback(socket, &s, [](int, const EmscriptenWebSocketCloseEvent*, void* data) {
        auto* s = static_cast<State*>(data);
        // The phase before the close tells a relay that was not reached from a connection that was
        // lost. When it is Closed already, after a timeout or a text message, the end has been
        // reported and nothing is added.
        const State::Phase was = s->phase;
        s->phase = State::Phase::Closed;
        if (was == State::Phase::Connecting) s->Push(Event::Kind::Closed, {}, "the relay at " + s->url + " did not answer");
        else if (was == State::Phase::Connected) s->Push(Event::Kind::Closed, {}, "the connection to the relay was lost");
        return EM_TRUE;
    });
    return true;
}

void RelayLink::Poll(double now, std::vector<Event>& events) {
    State& s = *state_;
    // The wait is measured in the caller's clock, so now must come from the same clock as the one
    // given to Open.
    if (s.phase == State::Phase::Connecting && now - s.openedAt > kConnectTimeout) {
        // Set before the socket is closed, so the close callback does not report the same end
        // twice. The event pushed next goes out in the loop below, in this same call.
        s.phase = State::Phase::Closed;
        s.Push(Event::Kind::Closed, {}, "the relay at " + s.url + " did not answer");
        emscripten_websocket_close(s.socket, 1000, "timeout");
    }
    while (!s.pending.empty()) {
        // Events are added in the order they happened, behind whatever the caller's vector already
        // holds.
        events.push_back(std::move(s.pending.front()));
        s.pending.pop_front();
    }
}

bool RelayLink::Send(std::span<const std::uint8_t> bytes) {
    State& s = *state_;
    if (s.phase != State::Phase::Connected) return false;
    // True means the browser took the bytes, not that the relay has them. The cast is there
    // because the C function takes a non-const pointer.
    return emscripten_websocket_send_binary(s.socket, const_cast<std::uint8_t*>(bytes.data()),
                                            static_cast<std::uint32_t>(bytes.size())) == EMSCRIPTEN_RESULT_SUCCESS;
}

void RelayLink::Close() {
    State& s = *state_;
    // Events not yet polled are dropped, and quiet stops later ones, so the caller gets no Closed
    // event for its own Close. The socket itself is deleted in the destructor.
    s.quiet = true;
    s.pending.clear();
    if (s.socket && s.phase != State::Phase::Closed) emscripten_websocket_close(s.socket, 1000, "goodbye");
    // Has to follow the test above, which would otherwise find the phase Closed and leave the
    // socket open.
    s.phase = State::Phase::Closed;
}

bool RelayLink::Connected() const { return state_->phase == State::Phase::Connected; }

bool RelayLink::Opening() const { return state_->phase == State::Phase::Connecting; }

}  // namespace pawpath::netio
