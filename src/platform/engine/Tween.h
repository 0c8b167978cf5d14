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
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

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

class Tween final : public Object {
    struct Key {};

public:
    Tween(Key, TweenManager& manager, std::unique_ptr<TweenBody> body, float duration, bool sequence);
    ~Tween() override;

    // --- Settings (before the tween starts playing) ---
    Tween& SetEase(Ease ease);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetTarget(const Object& target);
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(std::function<void()> call);
    // Ties the tween to an object it changes (it dies with it) without making it the target.
    Tween& LinkTo(const Object& subject);

    // --- Building a sequence ---
    Tween& Append(Tween& tween);                 // after everything so far
    Tween& Join(Tween& tween);                   // together with the last appended tween
    Tween& Insert(float at, Tween& tween);       // at a time from the sequence's start
    Tween& AppendInterval(float seconds);
    Tween& PrependInterval(float seconds);
    Tween& AppendCallback(std::function<void()> call);
    Tween& InsertCallback(float at, std::function<void()> call);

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

private:
    friend class TweenManager;
    struct Entry {
        double start = 0;
        std::unique_ptr<Tween> tween;
        std::function<void()> callback;
        double last = -1;  // the entry's own time at the last step; -1 before it was reached
    };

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
    std::unique_ptr<TweenBody> body_;
    std::vector<Entry> entries_;
    std::function<void()> onComplete_;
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

// The engine's running tweens.
class TweenManager {
public:
    static constexpr double kTolerance = 1e-5;  // as for routine waits

    explicit TweenManager(Engine& engine);
    ~TweenManager();

    Tween& Create(std::unique_ptr<TweenBody> body, float duration, bool sequence = false);
    void Update(const FrameTime& time);
    int Kill(const Object& target, bool complete);
    void KillAll();
    int ActiveCount() const;
    int CountFor(const Object& target) const;

    // While set, new tweens get this target (an animator's state owns the tweens it starts).
    const Object* DefaultTarget() const { return defaultTarget_; }
    void SetDefaultTarget(const Object* target) { defaultTarget_ = target; }

private:
    friend class Tween;
    std::unique_ptr<Tween> Take(Tween& tween);

    Engine& engine_;
    std::vector<std::unique_ptr<Tween>> tweens_;  // null where a sequence took one
    const Object* defaultTarget_ = nullptr;
};

}  // namespace pawpath
