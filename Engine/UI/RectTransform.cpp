/*
 * Stores anchor settings and turns them into a rectangle within the parent's. Each setter reports
 * a geometry change only when its value differs, and Place later computes the result from the
 * stored fields. Non-finite values are stored as given and count as 0 only in Place.
 */
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

void RectTransform::SetAnchorMin(Vector2 anchor) {
    if (_anchorMin == anchor) return;
    _anchorMin = anchor;
    MarkGeometryChanged(false);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    if (_anchorMax == anchor) return;
    _anchorMax = anchor;
    MarkGeometryChanged(false);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (_pivot == pivot) return;
    _pivot = pivot;
    MarkGeometryChanged(false);
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    if (_anchoredPosition == position) return;
    _anchoredPosition = position;
    MarkGeometryChanged(false);
}

void RectTransform::SetSizeDelta(Vector2 delta) {
    if (_sizeDelta == delta) return;
    _sizeDelta = delta;
    MarkGeometryChanged(false);
}

// The pivot is left alone: with no size delta and no offset it cancels out in Place.
void RectTransform::StretchToParent() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

// Per axis, with a parent from 0 to 800, anchors 0 and 1, pivot 0.5 and size delta -20: the width
// is 780, the pivot lands at 400 and the rectangle runs from 10 to 790.
UiRect RectTransform::Place(const UiRect& parent) const {
    const float pw = parent.Width();
    const float ph = parent.Height();
    const float ax0 = parent.XMin + pw * Finite(_anchorMin.x);
    const float ay0 = parent.YMin + ph * Finite(_anchorMin.y);
    const float ax1 = parent.XMin + pw * Finite(_anchorMax.x);
    const float ay1 = parent.YMin + ph * Finite(_anchorMax.y);
    // Anchors in reverse order or a large negative size delta would give a negative size; it is
    // held at 0.
    const float w = std::max(0.0f, Finite(ax1 - ax0 + Finite(_sizeDelta.x)));
    const float h = std::max(0.0f, Finite(ay1 - ay0 + Finite(_sizeDelta.y)));
    const float px = Finite(_pivot.x);
    const float py = Finite(_pivot.y);
    const float pivotX = ax0 + (ax1 - ax0) * px + Finite(_anchoredPosition.x);
    const float pivotY = ay0 + (ay1 - ay0) * py + Finite(_anchoredPosition.y);
    const float x = Finite(pivotX - w * px);
    const float y = Finite(pivotY - h * py);
    return {x, y, x + w, y + h};
}

}  // namespace Engine
