/*
 * Runs timed changes and sequences of them, and recycles the tween objects. TweenManager::Update
 * advances each running top-level tween through Advance, which moves the clock and calls GoTo to
 * turn the time into a loop and a position. GoTo then applies the body's value, or lets SequenceTo
 * play the entries forward or backward, which calls GoTo on the children. A tween put into a
 * sequence leaves the manager's list and is driven by its parent alone. Killing only sets a flag
 * in most paths; the object goes back to kept_ when the manager next sweeps its list.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

constexpr double kTol = TweenManager::kTolerance;

// A bound object counts as gone when its token has expired or when the token still exists but
// reads false.
bool Alive(const std::weak_ptr<const bool>& life) {
    auto token = life.lock();
    return token && *token;
}

}  // namespace

Tween::Tween(Key, TweenManager& manager) : manager_(&manager) {}

// The body is destroyed by an explicit destructor call, not delete, because its storage is not
// released here. End sets the pointer to null so this cannot run twice on one body.
Tween::~Tween() {
    if (body_) body_->~TweenBody();
}

// Tween objects are reused, so every setting and progress mark of the previous use has to be reset
// here. A value of -1 in lastAt_ and lastLoop_ means nothing has been played yet, which also lets
// callbacks at time 0 fire.
void Tween::Begin(float duration, bool sequence, long long frame) {
    duration_ = std::max(0.0f, duration);
    delay_ = 0;
    elapsed_ = 0;
    lastAt_ = -1;
    lastStart_ = 0;
    createdFrame_ = frame;
    loops_ = 1;
    lastLoop_ = -1;
    loopType_ = LoopType::Restart;
    ease_ = sequence ? Ease::Linear : Ease::OutQuad;
    sequence_ = sequence;
    hasTarget_ = false;
    hasSubject_ = false;
    unscaled_ = false;
    begun_ = false;
    playing_ = false;
    inSequence_ = false;
    killed_ = false;
    completed_ = false;
}

// Releases what the tween holds before it waits in the pool. Children go back through Keep, which
// calls End on them in turn, so nested sequences are taken apart to the bottom.
void Tween::End() {
    MarkDestroyed();
    if (body_) {
        body_->~TweenBody();
        body_ = nullptr;
    }
    points_.clear();
    for (Entry& e : entries_)
        if (e.tween) manager_->Keep(std::move(e.tween));
    entries_.clear();
    onComplete_ = nullptr;
    target_ = nullptr;
    targetLife_.reset();
    subjectLife_.reset();
    killed_ = true;
}

// --- Settings ---

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    target_ = &target;
    targetLife_ = target.LifeToken();
    hasTarget_ = true;
    return *this;
}

Tween& Tween::LinkTo(const Object& subject) {
    subjectLife_ = subject.LifeToken();
    hasSubject_ = true;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::OnComplete(Callback call) {
    onComplete_ = std::move(call);
    return *this;
}

// The address alone is not enough, since a new object may occupy the place of a destroyed one; the
// token tells them apart.
bool Tween::IsTargeting(const Object& object) const { return hasTarget_ && target_ == &object && Alive(targetLife_); }

// The flags separate a tween that was never bound, which may run, from one whose object has gone,
// which must stop.
bool Tween::LinksAlive() const { return (!hasTarget_ || Alive(targetLife_)) && (!hasSubject_ || Alive(subjectLife_)); }

// The delay counts once, not per loop: delay 1, duration 2 and 3 loops give 7.
double Tween::Total() const {
    return loops_ < 0 ? std::numeric_limits<double>::infinity() : delay_ + duration_ * loops_;
}

// --- Sequences ---

bool Tween::Editable(const char* what) const {
    if (!sequence_) {
        Log::Error(std::string("Tween: ") + what + " needs a sequence");
        return false;
    }
    if (playing_ || killed_) {
        Log::Error(std::string("Tween: ") + what + " on a sequence that has started playing is ignored");
        return false;
    }
    return true;
}

// Moves the tween out of the manager's list into this sequence and stretches the sequence to hold
// it. A child placed at 3 with delay 0.5, duration 1 and 2 loops ends at 5.5, so duration_ becomes
// at least 5.5.
Tween& Tween::Place(double at, Tween& tween) {
    if (!Editable("adding a tween")) return *this;
    if (&tween == this || tween.inSequence_ || tween.playing_) {
        Log::Error("Tween: a tween that already plays cannot be added to a sequence");
        return *this;
    }
    std::unique_ptr<Tween> owned = manager_->Take(tween);
    if (!owned) return *this;
    // An endless child would have an infinite total and make the sequence's duration infinite.
    if (owned->loops_ < 0) {
        Log::Error("Tween: endless loops inside a sequence play once");
        owned->loops_ = 1;
    }
    owned->inSequence_ = true;
    at = std::max(0.0, at);
    duration_ = std::max(duration_, at + owned->Total());
    entries_.push_back(Entry{at, std::move(owned), {}, -1});
    return *this;
}

Tween& Tween::Append(Tween& tween) {
    // Must be noted before Place lengthens duration_, since Join starts its tween at this same
    // time. After appending 1 second and then 2 seconds, a joined tween starts at 1.
    lastStart_ = duration_;
    return Place(duration_, tween);
}

Tween& Tween::Join(Tween& tween) { return Place(lastStart_, tween); }

Tween& Tween::Insert(float at, Tween& tween) { return Place(at, tween); }

Tween& Tween::AppendInterval(float seconds) {
    if (Editable("an interval")) duration_ += std::max(0.0f, seconds);
    return *this;
}

// The entries, the end and the Join position all shift together, so their relative timing stays
// the same.
Tween& Tween::PrependInterval(float seconds) {
    if (!Editable("an interval")) return *this;
    const double shift = std::max(0.0f, seconds);
    for (Entry& e : entries_) e.start += shift;
    duration_ += shift;
    lastStart_ += shift;
    return *this;
}

// Sits at the present end without lengthening the sequence; a tween appended next starts at the
// same time.
Tween& Tween::AppendCallback(Callback call) { return InsertCallback(static_cast<float>(duration_), std::move(call)); }

Tween& Tween::InsertCallback(float at, Callback call) {
    if (!Editable("a callback")) return *this;
    const double start = std::max(0.0f, at);
    duration_ = std::max(duration_, start);
    entries_.push_back(Entry{start, nullptr, std::move(call), -1});
    return *this;
}

// --- Playing ---

void Tween::Kill(bool complete) {
    if (!IsActive()) {
        killed_ = true;
        return;
    }
    if (complete) {
        if (loops_ < 0) loops_ = 1;  // an endless tween completes at the end of one loop
        playing_ = true;
        elapsed_ = Total();
        GoTo(elapsed_);
        completed_ = true;
        // GoTo may have run a sequence callback that killed this tween, hence the second check.
        // The callback is moved out first so that it cannot run again.
        if (onComplete_ && !killed_) {
            auto call = std::move(onComplete_);
            call();
        }
    }
    killed_ = true;
}

void Tween::Advance(double dt) {
    playing_ = true;
    elapsed_ += dt;
    const double total = Total();
    // Snaps to the exact end, so rounding in the summed frame times does not cost an extra frame.
    if (std::isfinite(total) && elapsed_ + kTol >= total) elapsed_ = total;
    if (GoTo(elapsed_) && !killed_) {
        completed_ = true;
        if (onComplete_) {
            auto call = std::move(onComplete_);
            call();
        }
    }
}

// Puts the tween at an absolute time, delay included, and returns true once its last loop is over.
// With delay 1, duration 2 and 3 loops, time 6 gives local 5, loop 2 and position 1; time 7 gives
// the end of loop 2 and true.
bool Tween::GoTo(double time) {
    double local = time - delay_;
    if (local < 0) {
        if (!begun_) return false;
        local = 0;  // played back into the delay: rest at the start
    }
    // The body begins when the delay has run out, not when the tween is created, and only once per
    // use.
    if (!begun_) {
        begun_ = true;
        if (body_) body_->Begin();
    }
    const double d = duration_;
    long long loop = 0;
    double pos = d;
    // This start value stands for durations too short to divide by: such a tween finishes at once
    // unless it is endless.
    bool finished = loops_ >= 0;
    if (d > kTol) {
        const double q = std::floor(local / d);
        if (loops_ >= 0 && q >= loops_) {
            loop = loops_ - 1;
        } else {
            // The cap keeps the cast within the range of long long; the position below still uses
            // the uncapped q.
            loop = static_cast<long long>(std::min(q, 9e15));
            pos = local - q * d;
            finished = false;
        }
    }
    // Odd loops of a yoyo run from the end to the start, so a yoyo with 2 loops comes to rest at
    // its start.
    const bool backwards = loopType_ == LoopType::Yoyo && (loop & 1);
    const double at = backwards ? d - pos : pos;
    if (sequence_) {
        // The mask makes the loop number fit an int and keeps its lowest bit, which decides the
        // yoyo direction.
        SequenceTo(static_cast<int>(loop & 0x3fffffff), at);
    } else if (body_) {
        body_->Apply(d > kTol ? EaseValue(ease_, static_cast<float>(at / d)) : 1.0f);
    }
    return finished;
}

// Moves the sequence from lastAt_ to a new position, closing the loop it was in first. For a yoyo
// of length 2 going from 1.8 in loop 0 to time 2.3, it plays forward to 2, sets lastAt_ to 2, then
// plays backward to 1.7.
void Tween::SequenceTo(int loop, double at) {
    const double d = duration_;
    const double t = d > kTol ? d * EaseValue(ease_, static_cast<float>(at / d)) : at;
    if (loop != lastLoop_) {
        if (lastLoop_ >= 0 && loop > lastLoop_) {
            // Finish the loop that was playing, then start the new one.
            const bool lastBackwards = loopType_ == LoopType::Yoyo && (lastLoop_ & 1);
            if (lastBackwards) {
                PlayBackward(0);
            } else {
                PlayForward(lastAt_, d);
            }
            // A callback fired while finishing the loop may have ended the sequence.
            if (killed_) return;
            if (loopType_ == LoopType::Restart) {
                PlayBackward(0);  // rewind the tweens to their start values
                lastAt_ = -1;        // so callbacks at 0 fire again
            } else {
                lastAt_ = lastBackwards ? 0 : d;
            }
        } else if (lastLoop_ >= 0) {
            PlayBackward(0);  // played back into an earlier loop (a parent's yoyo)
            lastAt_ = 0;
        }
        lastLoop_ = loop;
    }
    if (t >= lastAt_) {
        PlayForward(lastAt_, t);
    } else {
        PlayBackward(t);
    }
    lastAt_ = t;
}

// Plays entries in the order they were added. Callbacks fire when their start lies after `from`
// and up to and including `to`, within the tolerance, so consecutive steps neither miss one nor
// fire it twice.
void Tween::PlayForward(double from, double to) {
    for (std::size_t i = 0; i < entries_.size() && !killed_; ++i) {
        Entry& e = entries_[i];
        if (!e.tween) {
            if (e.callback && from + kTol < e.start && e.start <= to + kTol) {
                e.callback();
                if (!LinksAlive()) killed_ = true;  // the callback destroyed what the sequence is bound to
            }
            continue;
        }
        if (to + kTol < e.start) continue;
        Tween& child = *e.tween;
        const double total = child.Total();
        double local = std::clamp(to - e.start, 0.0, total);
        // Snapping to the exact total lets the child's GoTo reach its finished branch despite
        // rounding.
        if (total - local < kTol) local = total;
        // The child already rests at this time, for example after its end. A new entry has -1
        // here, so it is played even at local time 0.
        if (local == e.last) continue;
        const double previous = e.last;
        e.last = local;
        if (child.killed_) continue;
        if (!child.LinksAlive()) {
            child.killed_ = true;
            continue;
        }
        child.playing_ = true;
        // The callback is called in place, not moved out as in Advance, so that it can run again
        // when the sequence loops.
        if (child.GoTo(local) && previous < total && child.onComplete_) child.onComplete_();
    }
}

// Goes through the entries in reverse, so where two tweens drive the same value, the earlier one
// has the last word. Callbacks do not fire on the way back, and tweens not yet reached are left
// untouched.
void Tween::PlayBackward(double to) {
    for (std::size_t i = entries_.size(); i-- > 0 && !killed_;) {
        Entry& e = entries_[i];
        if (!e.tween || e.last < 0) continue;
        Tween& child = *e.tween;
        const double local = std::clamp(to - e.start, 0.0, child.Total());
        if (local == e.last) continue;
        e.last = local;
        if (child.killed_) continue;
        if (!child.LinksAlive()) {
            child.killed_ = true;
            continue;
        }
        child.GoTo(local);
    }
}

// --- The manager ---

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    tweens_.reserve(256);
    kept_.reserve(256);
    for (std::size_t i = 0; i < kKept; ++i) {
        auto tween = std::make_unique<Tween>(Tween::Key{}, *this);
        tween->entries_.reserve(kKeptEntries);
        tween->End();
        kept_.push_back(std::move(tween));
    }
}

TweenManager::~TweenManager() = default;

Tween& TweenManager::Fresh(float duration, bool sequence) {
    std::unique_ptr<Tween> tween;
    if (kept_.empty()) {
        tween = std::make_unique<Tween>(Tween::Key{}, *this);
    } else {
        tween = std::move(kept_.back());
        kept_.pop_back();
        tween->Revive();
    }
    tween->Begin(duration, sequence, engine_.Timing().frameCount);
    // Only a default: a later SetTarget on the returned tween replaces it.
    if (defaultTarget_) tween->SetTarget(*defaultTarget_);
    Tween& ref = *tween;
    tweens_.push_back(std::move(tween));
    return ref;
}

void TweenManager::Keep(std::unique_ptr<Tween> tween) {
    tween->End();
    kept_.push_back(std::move(tween));
}

// Searches from the back, where the newest tweens are. The null left behind is why every loop over
// tweens_ tests its pointers.
std::unique_ptr<Tween> TweenManager::Take(Tween& tween) {
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
        if (it->get() == &tween) return std::move(*it);  // leaves a hole, removed after the update
    return nullptr;
}

// Advances first and sweeps afterwards, so a tween killed by a callback keeps its object until the
// loop is over. Access is by index because callbacks may add tweens and make the vector
// reallocate.
void TweenManager::Update(const FrameTime& time) {
    const std::size_t n = tweens_.size();  // tweens made now start next frame
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        // A tween made in frame 5 first moves in frame 6, even if it was made before this update
        // ran.
        if (!t || !t->IsActive() || t->createdFrame_ >= time.frameCount) continue;
        if (!t->LinksAlive()) {
            t->killed_ = true;
            continue;
        }
        t->Advance(t->unscaled_ ? time.unscaledDeltaTime : time.deltaTime);
    }
    // The ended tweens are kept for later use, the running ones stay in their order.
    auto running = tweens_.begin();
    for (auto it = tweens_.begin(); it != tweens_.end(); ++it) {
        if (!*it) continue;
        if (!(*it)->IsActive()) {
            Keep(std::move(*it));
        } else {
            if (running != it) *running = std::move(*it);
            ++running;
        }
    }
    tweens_.erase(running, tweens_.end());
}

// Looks at top-level tweens only; a child inside a sequence is not found by its own target. The
// size is read beforehand, so tweens started by completion callbacks survive.
int TweenManager::Kill(const Object& target, bool complete) {
    int killed = 0;
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (!t || !t->IsActive() || !t->IsTargeting(target)) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

// Ends everything without completing it: no onComplete runs and values stay as they are.
void TweenManager::KillAll() {
    for (auto& t : tweens_)
        if (t) t->killed_ = true;
    for (auto& t : tweens_)
        if (t) Keep(std::move(t));
    tweens_.clear();
}

// A sequence counts as one, whatever it contains, because its children are no longer in this list.
int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t && t->IsActive(); }));
}

int TweenManager::CountFor(const Object& target) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [&](const auto& t) { return t && t->IsActive() && t->IsTargeting(target); }));
}

}  // namespace pawpath
