/*
 * Plain value arithmetic for positions, colours and boxes, with no shared state. Operators return
 * new values, and the compound forms assign the result of the plain ones, so each formula stands
 * once. A Vec2 turns into a Vec3 implicitly with z at 0, while going back takes an explicit XY().
 * Bounds stores centre and full size and derives its corners on each request.
 */
#pragma once
// Small value types of the scene: 2- and 3-vectors and an RGBA colour with float channels.
#include <algorithm>
#include <cmath>
#include <limits>

namespace pawpath {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Exact comparison of the floats, so a NaN component makes a vector unequal even to itself.
    // Values that went through arithmetic are better compared with Approximately.
    friend constexpr bool operator==(Vec2, Vec2) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}

    static constexpr Vec3 One() { return {1, 1, 1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    friend constexpr bool operator==(Vec3, Vec3) = default;

    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Index 0 is x and 1 is y; every other index, negative ones included, gives z, with no range
    // check.
    constexpr float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

// Component-wise product and quotient (scales).
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// t is not clamped, so Lerp(2, 6, 1.5) extrapolates to 8. Rounding can keep t = 1 from giving
// exactly b when the magnitudes differ widely.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// The engine's float comparison: equal when the difference is below the larger of 1e-6 times the
// larger magnitude and eight times the smallest positive float.
inline bool Approximately(float a, float b) {
    // The second term keeps the tolerance above zero when both values are 0; the strict comparison
    // below would otherwise call 0 and 0 different. Near 1000 the tolerance is about 0.001.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

// Rotates v about the z axis by the angle in degrees (counter-clockwise, x towards y).
inline Vec3 RotateZ(Vec3 v, float degrees) {
    constexpr float kRadians = 3.14159265358979323846f / 180.0f;
    const float c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    // For example, (1, 0) turned by 90 degrees gives about (0, 1); z passes through unchanged.
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// An axis-aligned box in world units.
struct Bounds {
    Vec3 center;
    Vec3 size;

    Vec3 Extents() const { return size * 0.5f; }
    Vec3 Min() const { return center - Extents(); }
    Vec3 Max() const { return center + Extents(); }
    // Edges count as inside and z is ignored. A zero size contains just the centre point, and a
    // negative size contains nothing, as its lower corner lies above its upper one.
    bool Contains(Vec2 p) const {
        const Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    // Alpha defaults to 1, so a colour given by three channels is opaque.
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace pawpath
