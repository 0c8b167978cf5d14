#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed once per frame.
//
//   Routine Blink() {
//       while (true) {
//           border.SetActive(false);
//           co_await Wait(0.35f);        // scaled seconds
//           border.SetActive(true);
//           co_await WaitRealtime(0.35f);  // unscaled seconds
//       }
//   }
//   RoutineHandle h = StartCoroutine(Blink());   // runs now, up to its first wait
//
// A wait ends on the first later frame whose time has reached its end (with a 10 µs tolerance,
// so float frame steps such as 1/60 land on the frame they should). `co_await NextFrame()` resumes
// at the next frame; `co_await Other()` runs another routine inside this one and continues when it
// has finished. Routines are resumed after the frame's updates, in the order they were started.
// A routine stops when its handle is stopped, when its component's object is hidden, or when its
// component is destroyed; a stopped routine never resumes.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace pawpath {

// Names one started routine; empty (false) when no routine was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { Frame, Scaled, Unscaled };

    struct promise_type {
        WaitKind kind = WaitKind::Frame;
        double until = 0;               // end of a timed wait, in engine seconds
        long long frame = -1;           // frame in which the routine suspended
        Handle child;                   // the routine this one awaits (owned by the awaiting frame)
        std::coroutine_handle<> parent;  // who awaits this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct ToParent {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    auto parent = h.promise().parent;
                    return parent ? parent : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return ToParent{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Records the wait that the routine now suspends on, stamped with the current frame.
        void Suspend(WaitKind waitKind, double seconds);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it to completion inside the awaiting one.
    auto operator co_await() && {
        struct Awaiter {
            Routine child;
            Handle awaiting;
            bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
            std::coroutine_handle<> await_suspend(Handle self) noexcept {
                awaiting = self;
                child.handle_.promise().parent = self;
                self.promise().child = child.handle_;
                return child.handle_;
            }
            void await_resume() {
                if (awaiting) awaiting.promise().child = {};
                if (child.handle_ && child.handle_.promise().error)
                    std::rethrow_exception(child.handle_.promise().error);
            }
        };
        return Awaiter{std::move(*this), {}};
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().Suspend(kind, seconds); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled (game) time.
inline detail::WaitAwaiter Wait(float seconds) { return {Routine::WaitKind::Scaled, seconds}; }
// Waits this many seconds of real time, unaffected by the time scale.
inline detail::WaitAwaiter WaitRealtime(float seconds) { return {Routine::WaitKind::Unscaled, seconds}; }
// Resumes at the next frame.
inline detail::WaitAwaiter NextFrame() { return {Routine::WaitKind::Frame, 0}; }

}  // namespace pawpath
