#pragma once
// A widget's handler (a click, a submit): a function, optionally owned by an engine object and
// then held weakly, so a handler whose owner has been destroyed is skipped, never called. The
// function is held inside the handler: setting and calling it allocates nothing.
#include <memory>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/services/InlineFunction.h"

namespace pawpath {

template <class... Args>
class Handler {
public:
    using Function = InlineFunction<void(Args...), 48>;

    Handler() = default;

    // A plain function; it lives as long as the handler.
    void Set(Function call) {
        call_ = std::move(call);
        owner_.reset();
        owned_ = false;
    }
    // A function that belongs to `owner`: called only while the owner is alive.
    void Set(const Object& owner, Function call) {
        call_ = std::move(call);
        owner_ = owner.LifeToken();
        owned_ = true;
    }
    // object->method, held weakly.
    template <class T>
    void Set(T* object, void (T::*method)(Args...)) {
        Set(*object, [object, method](Args... args) { (object->*method)(args...); });
    }
    void Clear() { Set(Function{}); }

    bool Live() const {
        if (!call_) return false;
        if (!owned_) return true;
        auto token = owner_.lock();
        return token && *token;
    }
    explicit operator bool() const { return Live(); }

    // Calls the function when it is live; true when it was called.
    bool operator()(Args... args) const {
        if (!Live()) return false;
        const auto call = call_;  // the call may replace this handler or destroy its holder
        call(args...);
        return true;
    }

private:
    Function call_;
    std::weak_ptr<const bool> owner_;
    bool owned_ = false;
};

}  // namespace pawpath
