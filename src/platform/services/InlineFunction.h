#pragma once
// A callable kept inside the object itself, never on the heap: what the engine's callbacks, the
// main loop's tasks and the SDKs' answers are held in, so that making, copying and calling them
// allocates nothing (std::function keeps almost every lambda that captures a reference to an
// engine object on the heap). A callable larger than Capacity bytes does not compile: capture
// less, or give the holder a larger capacity.
//
// Otherwise it behaves as std::function: empty when default-made or made from a null function
// pointer, copies copy the callable, calling an empty one throws std::bad_function_call, and a
// call is made on the held callable as an lvalue (so a mutable lambda keeps its state).
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace pawpath {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class T>
struct IsFunctionHolder : std::false_type {};
template <class Signature>
struct IsFunctionHolder<std::function<Signature>> : std::true_type {};
template <class Signature, std::size_t Capacity>
struct IsFunctionHolder<InlineFunction<Signature, Capacity>> : std::true_type {};

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    static constexpr std::size_t kCapacity = Capacity;

    InlineFunction() noexcept {}  // NOLINT(modernize-use-equals-default): a const one may be made
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction(F&& f) {  // NOLINT(google-explicit-constructor): stands in for std::function
        Emplace(std::forward<F>(f));
    }

    InlineFunction(const InlineFunction& other) : ops_(other.ops_) {
        if (ops_) ops_->copy(storage_, other.storage_);
    }
    InlineFunction(InlineFunction&& other) noexcept : ops_(other.ops_) {
        if (ops_) {
            ops_->move(storage_, other.storage_);
            other.Reset();
        }
    }
    ~InlineFunction() { Reset(); }

    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) {
                other.ops_->move(storage_, other.storage_);
                ops_ = other.ops_;
                other.Reset();
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction& operator=(F&& f) {
        // Made first: the callable may be part of what this one holds.
        InlineFunction made(std::forward<F>(f));
        *this = std::move(made);
        return *this;
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const InlineFunction& f, std::nullptr_t) noexcept { return !f; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(storage_, std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void* storage) noexcept;
    };

    template <class F>
    static constexpr Ops kOps{
        [](void* s, Args&&... args) -> R { return std::invoke(*static_cast<F*>(s), std::forward<Args>(args)...); },
        [](void* to, const void* from) { ::new (to) F(*static_cast<const F*>(from)); },
        [](void* to, void* from) noexcept { ::new (to) F(std::move(*static_cast<F*>(from))); },
        [](void* s) noexcept { static_cast<F*>(s)->~F(); },
    };

    template <class F>
    void Emplace(F&& f) {
        using Held = std::decay_t<F>;
        static_assert(sizeof(Held) <= Capacity, "the callable does not fit: capture less or hold it with more room");
        static_assert(alignof(Held) <= kAlign, "the callable needs more than eight bytes' alignment");
        static_assert(std::is_copy_constructible_v<Held>, "the callable must be copyable, as for std::function");
        static_assert(std::is_nothrow_move_constructible_v<Held>, "the callable must move without throwing");
        if constexpr (std::is_pointer_v<Held> || std::is_member_pointer_v<Held>) {
            if (f == nullptr) return;  // a null function pointer makes an empty function
        } else if constexpr (IsFunctionHolder<Held>::value) {
            if (!f) return;  // so does an empty std::function or InlineFunction
        }
        ::new (static_cast<void*>(storage_)) Held(std::forward<F>(f));
        ops_ = &kOps<Held>;
    }

    void Reset() noexcept {
        if (ops_) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

    // Pointers, doubles and 64-bit numbers, also where pointers are 4 bytes (the browser's).
    static constexpr std::size_t kAlign = 8;
    alignas(kAlign) mutable unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

// A call that takes and gives nothing, with room for a reference to an engine object and a
// little more: what delayed calls, tween callbacks and the main loop's tasks hold.
using Callback = InlineFunction<void(), 48>;

}  // namespace pawpath
