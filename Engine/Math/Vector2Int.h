/*
 * Holds a pair of ints whose sums, differences and negation go component by component through the
 * wrapping helpers of MathUtil; the compound operators are built on the plain ones, so they wrap
 * alike.
 */
#pragma once
#include "Engine/Math/MathUtil.h"

namespace Engine {

// Integer 2-D vector. Arithmetic wraps like the int it is made of rather than
// overflowing.
struct Vector2Int {
    int x = 0, y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }

    constexpr Vector2Int operator+(Vector2Int o) const {
        return {Math::WrappingAdd(x, o.x), Math::WrappingAdd(y, o.y)};
    }
    constexpr Vector2Int operator-(Vector2Int o) const {
        return {Math::WrappingSub(x, o.x), Math::WrappingSub(y, o.y)};
    }
    // Taken as zero minus the value because the lowest int has no positive counterpart: it wraps
    // back to itself.
    constexpr Vector2Int operator-() const { return {Math::WrappingSub(0, x), Math::WrappingSub(0, y)}; }
    constexpr Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2Int&) const = default;
};

}  // namespace Engine
