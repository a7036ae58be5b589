#pragma once
#include <ostream>

namespace Engine {

// One length of the UI layout: a fixed number of reference pixels (scaled to
// the screen by the UI root), or a percentage of the space the parent gives.
// Percent(30) is 30 % (Value 30); Fraction() reads it as 0.3.
struct Length {
    enum class Unit { Fixed, Percent };

    float Value = 0;
    Unit Kind = Unit::Fixed;

    constexpr Length() = default;
    constexpr Length(float value, Unit kind) : Value(value), Kind(kind) {}

    static constexpr Length Fixed(float pixels) { return {pixels, Unit::Fixed}; }
    static constexpr Length Percent(float percent) { return {percent, Unit::Percent}; }
    static constexpr Length Zero() { return {}; }

    constexpr bool IsPercent() const { return Kind == Unit::Percent; }
    // A percentage as a fraction of the whole (Percent(30) gives 0.3); a fixed length's value as it is.
    constexpr float Fraction() const { return IsPercent() ? Value / 100.0f : Value; }
    // The length in reference pixels within a space of `whole` reference pixels.
    // NaN and infinite values count as 0.
    float Resolve(float whole) const;

    constexpr bool operator==(const Length&) const = default;
};

// Size and position lengths along the three axes (z is kept for depth, not laid out).
struct Length3 {
    Length X, Y, Z;

    constexpr Length3() = default;
    constexpr Length3(Length x, Length y, Length z = {}) : X(x), Y(y), Z(z) {}
    static constexpr Length3 Fixed(float x, float y, float z = 0) { return {Length::Fixed(x), Length::Fixed(y), Length::Fixed(z)}; }
    static constexpr Length3 Percent(float x, float y, float z = 0) {
        return {Length::Percent(x), Length::Percent(y), Length::Fixed(z)};
    }

    constexpr bool operator==(const Length3&) const = default;
};

// The four margins of a block. Left/right percentages are of the parent's
// width, bottom/top ones of its height. A positive margin moves that edge of
// the space the block is laid out in inward, a negative one outward.
struct UiMargins {
    Length Left, Right, Bottom, Top;

    constexpr bool operator==(const UiMargins&) const = default;
};

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment { Bottom = 0, Center = 1, Top = 2 };
enum class DepthAlignment { Back = 0, Center = 1, Front = 2 };

// Where a block sits within the space its parent gives it, before its
// position offset is added.
struct UiAlignment {
    HorizontalAlignment Horizontal = HorizontalAlignment::Center;
    VerticalAlignment Vertical = VerticalAlignment::Center;
    DepthAlignment Depth = DepthAlignment::Center;

    constexpr bool operator==(const UiAlignment&) const = default;
};

// How a block places the blocks on the objects right below it:
//  None:   each in the whole of the block, independently (the default);
//  Row:    one after another from left to right;
//  Column: one after another from top to bottom.
// In a row or a column each child keeps its size, margins and position
// offset; its place along the flow comes from the flow, across it from its
// own alignment. Children without a block (and inactive objects) take no place.
enum class UiFlow { None = 0, Row = 1, Column = 2 };

// Where the children of a row or column go along it when they do not fill it:
// packed at the start (left or top), centred, at the end, with the free space
// between them (a single child is centred), or with equal free space around
// and between them. A fixed spacing between neighbours comes on top.
enum class UiJustify { Start = 0, Center = 1, End = 2, SpaceBetween = 3, SpaceEvenly = 4 };

std::ostream& operator<<(std::ostream& out, const Length& length);
std::ostream& operator<<(std::ostream& out, const Length3& length);

}  // namespace Engine
