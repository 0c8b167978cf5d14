/*
 * Builds the ready-made tweens. Each factory constructs a small body inside a tween taken from the
 * current engine's manager; the body reads its start value in Begin and writes a blend of start
 * and goal in Apply, from the eased progress. The factories that take a scene object go through
 * Make, which also ties the tween's life to that object. Shakes differ: their path is drawn at
 * once, when they are made, and Apply adds only the change since the last step.
 */
#include "platform/engine/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Random.h"

namespace pawpath {
namespace {

enum class Space { Local, World };

Vec3 ReadPosition(const Transform& t, Space space) { return space == Space::World ? t.Position() : t.LocalPosition(); }
void WritePosition(Transform& t, Space space, Vec3 p) {
    if (space == Space::World) {
        t.SetPosition(p);
    } else {
        t.SetLocalPosition(p);
    }
}

class MoveBody final : public TweenBody {
public:
    // `axes` is a bit mask, bit 0 for x up to bit 2 for z; components of `to` outside it are
    // ignored.
    MoveBody(GameObject& o, Space space, Vec3 to, int axes) : t_(o.GetTransform()), space_(space), to_(to), axes_(axes) {}
    void Begin() override { from_ = ReadPosition(t_, space_); }
    void Apply(float k) override {
        // Read afresh at each step, so the axes outside the mask keep what others wrote: an x move
        // and a y move can run on one object together.
        Vec3 p = ReadPosition(t_, space_);
        for (int a = 0; a < 3; ++a)
            if (axes_ & (1 << a)) p[a] = Lerp(from_[a], to_[a], k);
        WritePosition(t_, space_, p);
    }

private:
    // Not owned. The link Make adds ends the tween when the object is destroyed, so the reference
    // isn't used after that.
    Transform& t_;
    Space space_;
    Vec3 from_, to_;
    int axes_;
};

class JumpBody final : public TweenBody {
public:
    JumpBody(GameObject& o, Space space, Vec3 to, float height, int jumps)
        : t_(o.GetTransform()), space_(space), to_(to), height_(height), jumps_(std::max(1, jumps)) {}
    void Begin() override { from_ = ReadPosition(t_, space_); }
    void Apply(float k) override {
        Vec3 p = Lerp(from_, to_, k);
        // Each hop is a parabola over its share of the travel.
        const float hop = k * static_cast<float>(jumps_);
        // f runs from 0 to 1 within each hop, and 4f(1 - f) peaks at 1 in its middle: with 2
        // jumps, k = 0.25 gives hop 0.5 and the full height. From k = 1 on it stays 0, or an ease
        // that overshoots (k = 1.05, hop 2.1) would start an extra hop past the landing.
        const float f = k >= 1 ? 0 : hop - std::floor(hop);
        p.y += height_ * 4 * f * (1 - f);
        WritePosition(t_, space_, p);
    }

private:
    Transform& t_;
    Space space_;
    Vec3 from_, to_;
    float height_;
    int jumps_;
};

class ScaleBody final : public TweenBody {
public:
    ScaleBody(GameObject& o, Vec3 to) : t_(o.GetTransform()), to_(to) {}
    void Begin() override { from_ = t_.LocalScale(); }
    void Apply(float k) override { t_.SetLocalScale(Lerp(from_, to_, k)); }

private:
    Transform& t_;
    Vec3 from_, to_;
};

class RotateBody final : public TweenBody {
public:
    RotateBody(GameObject& o, Space space, float to) : t_(o.GetTransform()), space_(space), to_(to) {}
    void Begin() override { from_ = space_ == Space::World ? t_.RotationZ() : t_.LocalRotationZ(); }
    void Apply(float k) override {
        const float angle = Lerp(from_, to_, k);
        if (space_ == Space::World) {
            t_.SetRotationZ(angle);
        } else {
            t_.SetLocalRotationZ(angle);
        }
    }

private:
    Transform& t_;
    Space space_;
    float from_ = 0, to_;
};

// Key points of a shake, drawn when the shake is made: point 0 and the last point are the rest
// position; in between each swing heads roughly opposite the previous one.
void ShakePoints(std::vector<Vec3>& points, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut,
                 bool planar) {
    // At least 2 swings, which leaves one point between the two rest points and keeps the fade's
    // divisor, swings - 1, above zero. A vibrato of 10 over 0.5 s gives 5 swings, so 6 points.
    const int swings = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    points.assign(static_cast<std::size_t>(swings) + 1, Vec3{});
    // A planar shake may start in any direction. Along one axis the first angle stays within half
    // the spread (45 degrees either way for 90), so the first swing goes to the positive side for
    // a positive strength.
    float angle = planar ? Random::Range(0.0f, 360.0f) : Random::Range(-randomness, randomness) * 0.5f;
    for (int i = 1; i < swings; ++i) {
        // With 5 swings the fading sizes are 1, 0.75, 0.5 and 0.25, and the closing rest point
        // completes the fall to zero.
        const float size = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(swings - 1) : 1.0f;
        const Vec3 direction = RotateZ({1, 0, 0}, angle);
        points[static_cast<std::size_t>(i)] = planar ? Vec3{direction.x * strength.x, direction.y * strength.y, 0} * size
                                                     : Vec3{direction.x * strength.x * size, 0, 0};
        // Half a turn plus the random spread; with randomness 0 the swings alternate exactly
        // between two opposite directions.
        angle += 180.0f + Random::Range(-randomness, randomness);
    }
}

// Needs at least two points, as size() - 2 is unsigned; ShakePoints makes three or more. Progress
// is clamped because an overshooting ease would leave the list.
Vec3 SamplePoints(const std::vector<Vec3>& points, float k) {
    const float s = std::clamp(k, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
    // At k = 1 with 6 points s is 5, so i is held at 4 and the blend lands on the last point.
    const std::size_t i = std::min(static_cast<std::size_t>(s), points.size() - 2);
    return Lerp(points[i], points[i + 1], s - static_cast<float>(i));
}

// Shakes move by the change of their offset since the last step, so that shakes running at the
// same time add up and each one takes its own swing back out at the end.
class ShakePositionBody final : public TweenBody {
public:
    // Taking the points first is what makes Tween::SetBody pass the tween's own list. It is still
    // to be filled at this moment, so the constructor must only keep the reference.
    ShakePositionBody(const std::vector<Vec3>& points, GameObject& o) : t_(o.GetTransform()), points_(points) {}
    void Begin() override { applied_ = {}; }
    void Apply(float k) override {
        const Vec3 offset = SamplePoints(points_, k);
        // With 3 already applied and a new offset of 5 this moves by 2. The last point is zero, so
        // the final step subtracts whatever is still applied.
        t_.SetLocalPosition(t_.LocalPosition() + (offset - applied_));
        applied_ = offset;
    }

private:
    Transform& t_;
    const std::vector<Vec3>& points_;  // the tween's own
    Vec3 applied_;
};

class ShakeRotationBody final : public TweenBody {
public:
    ShakeRotationBody(const std::vector<Vec3>& points, GameObject& o) : t_(o.GetTransform()), points_(points) {}
    void Begin() override { applied_ = 0; }
    void Apply(float k) override {
        // Only x is used, as degrees; ShakePoints leaves y and z at zero when not planar.
        const float offset = SamplePoints(points_, k).x;
        t_.SetLocalRotationZ(t_.LocalRotationZ() + (offset - applied_));
        applied_ = offset;
    }

private:
    Transform& t_;
    const std::vector<Vec3>& points_;  // the tween's own
    float applied_ = 0;
};

class FloatBody final : public TweenBody {
public:
    FloatBody(Tweens::Getter get, Tweens::Setter set, float to) : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    // An empty getter starts the tween from 0, and an empty setter makes each step do nothing.
    void Begin() override { from_ = get_ ? get_() : 0.0f; }
    void Apply(float k) override {
        if (set_) set_(Lerp(from_, to_, k));
    }

private:
    Tweens::Getter get_;
    Tweens::Setter set_;
    float from_ = 0, to_;
};

TweenManager& Manager() { return Engine::Current().Tweens(); }

// `duration` goes to the tween; the object and the remaining arguments go to the body's
// constructor in that order.
template <class Body, class... A>
Tween& Make(GameObject& object, float duration, A&&... args) {
    Tween& t = Manager().Create<Body>(duration, object, std::forward<A>(args)...);
    t.LinkTo(object);
    // A target is already there when the manager has a default one, and it is kept: killing that
    // owner ends the tween, while the link above still ends it with the object.
    if (!t.Target()) t.SetTarget(object);
    return t;
}

// Bit a stands for component a of a Vec3, as MoveBody tests it.
constexpr int kX = 1, kY = 2, kZ = 4, kAll = 7;

Tween& MoveAxes(GameObject& o, Space space, Vec3 to, int axes, float duration) {
    return Make<MoveBody>(o, duration, space, to, axes);
}

}  // namespace

namespace Tweens {

Tween& Move(GameObject& o, Vec3 to, float d) { return MoveAxes(o, Space::World, to, kAll, d); }
// The zeros only fill the vector; the mask keeps them from reaching the transform.
Tween& MoveX(GameObject& o, float x, float d) { return MoveAxes(o, Space::World, {x, 0, 0}, kX, d); }
Tween& MoveY(GameObject& o, float y, float d) { return MoveAxes(o, Space::World, {0, y, 0}, kY, d); }
Tween& MoveZ(GameObject& o, float z, float d) { return MoveAxes(o, Space::World, {0, 0, z}, kZ, d); }
Tween& LocalMove(GameObject& o, Vec3 to, float d) { return MoveAxes(o, Space::Local, to, kAll, d); }
Tween& LocalMoveX(GameObject& o, float x, float d) { return MoveAxes(o, Space::Local, {x, 0, 0}, kX, d); }
Tween& LocalMoveY(GameObject& o, float y, float d) { return MoveAxes(o, Space::Local, {0, y, 0}, kY, d); }
Tween& LocalMoveZ(GameObject& o, float z, float d) { return MoveAxes(o, Space::Local, {0, 0, z}, kZ, d); }

Tween& Jump(GameObject& o, Vec3 to, float height, int jumps, float d) {
    return Make<JumpBody>(o, d, Space::World, to, height, jumps);
}
Tween& LocalJump(GameObject& o, Vec3 to, float height, int jumps, float d) {
    return Make<JumpBody>(o, d, Space::Local, to, height, jumps);
}

Tween& Scale(GameObject& o, Vec3 to, float d) { return Make<ScaleBody>(o, d, to); }
Tween& Scale(GameObject& o, float to, float d) { return Scale(o, Vec3{to, to, to}, d); }

Tween& Rotate(GameObject& o, float to, float d) { return Make<RotateBody>(o, d, Space::World, to); }
Tween& LocalRotate(GameObject& o, float to, float d) { return Make<RotateBody>(o, d, Space::Local, to); }

Tween& ShakePosition(GameObject& o, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    Tween& t = Make<ShakePositionBody>(o, d);
    // Fills the list the body already refers to, so it has to happen before the tween's first
    // step.
    ShakePoints(t.Points(), d, strength, vibrato, randomness, fadeOut, true);
    // Linear keeps the swings evenly spaced in time; the default OutQuad would crowd them towards
    // the start.
    return t.SetEase(Ease::Linear);
}
Tween& ShakePosition(GameObject& o, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(o, d, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}
Tween& ShakeRotation(GameObject& o, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    Tween& t = Make<ShakeRotationBody>(o, d);
    ShakePoints(t.Points(), d, {strength, 0, 0}, vibrato, randomness, fadeOut, false);
    return t.SetEase(Ease::Linear);
}

// Bypasses Make, having no scene object to link.
Tween& To(Getter getter, Setter setter, float to, float d) {
    return Manager().Create<FloatBody>(d, std::move(getter), std::move(setter), to);
}

Tween& Sequence() { return Manager().CreateSequence(); }

int Kill(const Object& target, bool complete) { return Manager().Kill(target, complete); }
int CountOf(const Object& target) { return Manager().CountFor(target); }

}  // namespace Tweens
}  // namespace pawpath
