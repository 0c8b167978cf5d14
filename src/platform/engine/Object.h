#pragma once
// Liveness: every engine object (scene object, component) owns a life token. Anything that calls
// back into an object later — class-level events, timed routines, tweens, delayed calls — holds
// the token weakly and skips the call once the object is destroyed.
#include <memory>
#include <string>

namespace pawpath {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&);             // a copy is a new object with a life of its own
    Object& operator=(const Object&);  // keeps this object's own life token

    // False from the moment the object is destroyed (even before its memory goes away).
    bool IsAlive() const { return *alive_; }
    // A weak view of the life token, for callbacks that must not outlive the object.
    std::weak_ptr<const bool> LifeToken() const { return alive_; }

protected:
    // Called by the owner when it destroys the object.
    void MarkDestroyed() { *alive_ = false; }
    // A pooled object taken for a new use: references to its earlier use stay dead, and it is
    // alive again under a new token.
    void Revive();

private:
    std::shared_ptr<bool> alive_;
};

// A weak reference to an engine object: tests false once the object is destroyed, like a
// scene reference that has gone missing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) token_ = object->LifeToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr once it is gone.
    T* Get() const { return Alive() ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Alive(); }
    bool Alive() const {
        auto token = token_.lock();
        return token && *token;
    }
    // Same object, alive or not.
    bool Is(const Object* other) const { return object_ == other; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<const bool> token_;
};

}  // namespace pawpath
