#pragma once
// Our tween library: a tween changes a value over time; a sequence is a tween made of tweens,
// waits and callbacks on one timeline.
//
//   Tweens::LocalMoveX(bubble, x0, 0.3f).SetEase(Ease::OutBack);
//   Tweens::Sequence().AppendInterval(0.35f).AppendCallback([&] { border.SetActive(false); })
//       .AppendInterval(0.35f).AppendCallback([&] { border.SetActive(true); })
//       .SetLoops(-1).SetTarget(border);
//
// Rules:
// - A tween created during a frame starts advancing at the next frame step, with that step's
//   delta time; it reads its start value (the current position, scale...) at its first step.
// - Every tween has a target (by default the object it changes); Tweens::Kill(target) kills
//   every tween of that target. A tween dies, without its OnComplete, when its target or the
//   object it changes is destroyed.
// - The default ease is OutQuad for tweens and Linear for sequences. Loops: 1 by default, -1
//   endless; Restart jumps back to the start, Yoyo plays back and forth.
// - Inside a sequence, callbacks fire when the play head passes them going forward (a Yoyo
//   sequence does not fire them on its way back); a Restart loop rewinds the sequence's tweens to
//   their start values before playing again. Endless loops are not allowed inside a sequence.
// - Tweens advance on scaled time unless SetUnscaled.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/services/InlineFunction.h"

namespace pawpath {

class Engine;
class GameObject;
class TweenManager;

enum class LoopType { Restart, Yoyo };

// What a tween changes: told the eased progress (0 at the start, 1 at the end; back and elastic
// curves overshoot).
class TweenBody {
public:
    virtual ~TweenBody() = default;
    virtual void Begin() {}  // read the start value
    virtual void Apply(float progress) = 0;
};

// Tweens are kept by their manager and used again once they have ended, bodies, callbacks and
// all held inside them: making a tween, a sequence of tweens or a callback allocates nothing.
class Tween final : public Object {
    struct Key {};

public:
    // A callback of a tween or a sequence: room for a reference and a function it calls on.
    using Callback = InlineFunction<void(), 64>;
    // Room for a body (what the tween changes) inside the tween.
    static constexpr std::size_t kBodyBytes = 128;

    Tween(Key, TweenManager& manager);
    ~Tween() override;

    // --- Settings (before the tween starts playing) ---
    Tween& SetEase(Ease ease);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetTarget(const Object& target);
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(Callback call);
    // Ties the tween to an object it changes (it dies with it) without making it the target.
    Tween& LinkTo(const Object& subject);

    // --- Building a sequence ---
    Tween& Append(Tween& tween);                 // after everything so far
    Tween& Join(Tween& tween);                   // together with the last appended tween
    Tween& Insert(float at, Tween& tween);       // at a time from the sequence's start
    Tween& AppendInterval(float seconds);
    Tween& PrependInterval(float seconds);
    Tween& AppendCallback(Callback call);
    Tween& InsertCallback(float at, Callback call);

    // --- Control ---
    // Stops the tween; with complete it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const { return !killed_ && !completed_; }
    bool IsSequence() const { return sequence_; }
    bool IsPlaying() const { return playing_; }
    float Duration() const { return static_cast<float>(duration_); }  // one loop, without the delay
    float Elapsed() const { return static_cast<float>(elapsed_); }
    int Loops() const { return loops_; }
    const Object* Target() const { return target_; }
    bool IsTargeting(const Object& object) const;

    // Points a body may keep in its tween (a shake's swings): their room stays with the tween
    // when it is used again.
    std::vector<Vec3>& Points() { return points_; }

private:
    friend class TweenManager;
    struct Entry {
        double start = 0;
        std::unique_ptr<Tween> tween;
        Callback callback;
        double last = -1;  // the entry's own time at the last step; -1 before it was reached
    };

    // A new use: every setting and all progress as a new tween has them, no body yet.
    void Begin(float duration, bool sequence, long long frame);
    // The use has ended: the body, the callbacks and the references go, the tweens of a
    // sequence back to the manager.
    void End();
    template <class Body, class... A>
    Body& SetBody(A&&... args) {
        static_assert(sizeof(Body) <= kBodyBytes && alignof(Body) <= alignof(std::max_align_t),
                      "the tween's body does not fit inside it");
        Body* body;
        if constexpr (std::is_constructible_v<Body, std::vector<Vec3>&, A...>) {
            body = ::new (static_cast<void*>(bodyRoom_)) Body(points_, std::forward<A>(args)...);  // keeps points here
        } else {
            body = ::new (static_cast<void*>(bodyRoom_)) Body(std::forward<A>(args)...);
        }
        body_ = body;
        return *body;
    }

    bool Editable(const char* what) const;
    Tween& Place(double at, Tween& tween);
    double Total() const;  // delay + all loops; infinite when endless
    bool LinksAlive() const;
    void Advance(double dt);
    bool GoTo(double time);  // true when the tween has reached its end
    void SequenceTo(int loop, double at);
    void PlayForward(double from, double to);
    void PlayBackward(double to);

    TweenManager* manager_;
    TweenBody* body_ = nullptr;  // in bodyRoom_
    alignas(std::max_align_t) unsigned char bodyRoom_[kBodyBytes];
    std::vector<Vec3> points_;
    std::vector<Entry> entries_;
    Callback onComplete_;
    const Object* target_ = nullptr;
    std::weak_ptr<const bool> targetLife_;
    std::weak_ptr<const bool> subjectLife_;
    double duration_ = 0;
    double delay_ = 0;
    double elapsed_ = 0;
    double lastAt_ = -1;
    double lastStart_ = 0;  // start of the last appended entry, for Join
    long long createdFrame_ = 0;
    int loops_ = 1;
    int lastLoop_ = -1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool sequence_ = false;
    bool hasTarget_ = false;
    bool hasSubject_ = false;
    bool unscaled_ = false;
    bool begun_ = false;
    bool playing_ = false;
    bool inSequence_ = false;
    bool killed_ = false;
    bool completed_ = false;
};

// The engine's running tweens, and the ended ones kept for the next.
class TweenManager {
public:
    static constexpr double kTolerance = 1e-5;  // as for routine waits
    // Tweens made when the engine starts, so that the first ones allocate nothing either.
    static constexpr std::size_t kKept = 128;
    // Room for this many steps of a sequence in each of them.
    static constexpr std::size_t kKeptEntries = 4;

    explicit TweenManager(Engine& engine);
    ~TweenManager();

    // A tween of `duration` changing what a Body made of `args` changes.
    template <class Body, class... A>
    Tween& Create(float duration, A&&... args) {
        Tween& tween = Fresh(duration, false);
        tween.SetBody<Body>(std::forward<A>(args)...);
        return tween;
    }
    Tween& CreateSequence() { return Fresh(0, true); }
    void Update(const FrameTime& time);
    int Kill(const Object& target, bool complete);
    void KillAll();
    int ActiveCount() const;
    int CountFor(const Object& target) const;
    // Ended tweens kept for later use.
    std::size_t Kept() const { return kept_.size(); }

    // While set, new tweens get this target (an animator's state owns the tweens it starts).
    const Object* DefaultTarget() const { return defaultTarget_; }
    void SetDefaultTarget(const Object* target) { defaultTarget_ = target; }

private:
    friend class Tween;
    Tween& Fresh(float duration, bool sequence);
    std::unique_ptr<Tween> Take(Tween& tween);
    void Keep(std::unique_ptr<Tween> tween);

    Engine& engine_;
    std::vector<std::unique_ptr<Tween>> tweens_;  // null where a sequence took one
    std::vector<std::unique_ptr<Tween>> kept_;
    const Object* defaultTarget_ = nullptr;
};

}  // namespace pawpath
