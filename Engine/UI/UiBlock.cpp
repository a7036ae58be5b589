/*
 * Setters store a block's lengths and report real changes to the layout, and Place turns those
 * lengths into a rectangle. Each setter returns early when the value is unchanged, so repeated
 * calls cost no layout. The flag given to MarkGeometryChanged says whether a parent row or column
 * must be laid out again too. Place changes no state; the layout pass calls it, also to measure
 * children of a row or column.
 */
#include "Engine/UI/UiBlock.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"

namespace Engine {

void UiBlock::SetSize(Length3 size) {
    if (_size == size) return;
    _size = size;
    // True because size is part of the length a row or column reserves for this block, so its
    // siblings may have to move.
    MarkGeometryChanged(true);
}

void UiBlock::SetWidth(Length width) {
    Length3 s = _size;
    s.X = width;
    SetSize(s);
}

void UiBlock::SetHeight(Length height) {
    Length3 s = _size;
    s.Y = height;
    SetSize(s);
}

void UiBlock::SetPosition(Length3 position) {
    if (_position == position) return;
    _position = position;
    // False because the offset moves this block and its contents but not the flow's cursor, so
    // siblings stay put.
    MarkGeometryChanged(false);
}

void UiBlock::SetMargins(UiMargins margins) {
    if (_margins == margins) return;
    _margins = margins;
    MarkGeometryChanged(true);
}

void UiBlock::SetAlignment(UiAlignment alignment) {
    // One range check serves all three enums because each runs from 0 to 2.
    const auto in = [](auto v) { return static_cast<int>(v) >= 0 && static_cast<int>(v) <= 2; };
    if (!in(alignment.Horizontal) || !in(alignment.Vertical) || !in(alignment.Depth)) {
        Log::Error("UI alignment value out of range", this);
        if (!in(alignment.Horizontal)) alignment.Horizontal = HorizontalAlignment::Center;
        if (!in(alignment.Vertical)) alignment.Vertical = VerticalAlignment::Center;
        if (!in(alignment.Depth)) alignment.Depth = DepthAlignment::Center;
    }
    // Compared after the repair, so a bad value that becomes the current setting triggers no
    // layout.
    if (_alignment == alignment) return;
    _alignment = alignment;
    MarkGeometryChanged(false);
}

void UiBlock::SetChildFlow(UiFlow flow) {
    const int v = static_cast<int>(flow);
    if (v < 0 || v > static_cast<int>(UiFlow::Column)) {
        Log::Error("UI flow value out of range", this);
        return;
    }
    if (_childFlow == flow) return;
    _childFlow = flow;
    MarkGeometryChanged(false);
}

void UiBlock::SetChildJustify(UiJustify justify) {
    const int v = static_cast<int>(justify);
    if (v < 0 || v > static_cast<int>(UiJustify::SpaceEvenly)) {
        Log::Error("UI flow value out of range", this);
        return;
    }
    if (_childJustify == justify) return;
    _childJustify = justify;
    MarkGeometryChanged(false);
}

void UiBlock::SetChildSpacing(Length spacing) {
    if (_childSpacing == spacing) return;
    _childSpacing = spacing;
    MarkGeometryChanged(false);
}

void UiBlock::SetPivot(Vector2 pivot) {
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) pivot = {0.5f, 0.5f};
    if (pivot.x == _pivot.x && pivot.y == _pivot.y) return;
    _pivot = pivot;
    // Draw items store the finished turn, so a new pivot needs a layout pass to show.
    MarkGeometryChanged(false);
}

UiRect UiBlock::Place(const UiRect& parent) const {
    const float pw = parent.Width();
    const float ph = parent.Height();
    UiRect space = parent;
    space.XMin += _margins.Left.Resolve(pw);
    space.XMax -= _margins.Right.Resolve(pw);
    space.YMin += _margins.Bottom.Resolve(ph);
    space.YMax -= _margins.Top.Resolve(ph);
    const float sw = space.Width();
    const float sh = space.Height();
    // Margins wider than the parent make sw negative; the clamp then keeps a 100 % size at 0.
    const float w = std::max(0.0f, _size.X.Resolve(sw));
    const float h = std::max(0.0f, _size.Y.Resolve(sh));

    float x = 0;
    switch (_alignment.Horizontal) {
        case HorizontalAlignment::Left: x = space.XMin; break;
        case HorizontalAlignment::Right: x = space.XMax - w; break;
        // With S from 100 to 900 and w 400, x is (100 + 900 - 400) / 2 = 300; a -25 % position
        // then gives 100.
        default: x = (space.XMin + space.XMax - w) * 0.5f; break;
    }
    float y = 0;
    switch (_alignment.Vertical) {
        case VerticalAlignment::Bottom: y = space.YMin; break;
        case VerticalAlignment::Top: y = space.YMax - h; break;
        default: y = (space.YMin + space.YMax - h) * 0.5f; break;
    }
    x += _position.X.Resolve(sw);
    y += _position.Y.Resolve(sh);
    return {x, y, x + w, y + h};
}

}  // namespace Engine
