#pragma once
#include "Engine/Math/Vector2.h"
#include "Engine/UI/UiElement.h"

namespace Engine {

// An element placed by anchors, the screen-space layer's way of placing things:
//  - the anchor rectangle A runs from AnchorMin to AnchorMax, fractions of
//    the parent's rectangle (0, 0 bottom-left; 1, 1 top-right);
//  - the element's size is A's size plus SizeDelta;
//  - its pivot (a fraction of its own rectangle) sits at the point of A at
//    fraction Pivot, moved by AnchoredPosition.
// Lengths are reference pixels. Defaults: a 100 x 100 rectangle centred in the parent.
class RectTransform : public UiElement {
public:
    RectTransform() = default;
    ~RectTransform() override = default;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 TurnPivot() const override { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 delta);

    // Stretches over the whole parent (anchors 0..1, no size delta, no offset).
    void StretchToParent();

    // The laid-out size in reference pixels (width, height), 0 when not laid out.
    Vector2 RectSize() const { return LocalRect().Size(); }

protected:
    UiRect Place(const UiRect& parent) const override;

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};
};

}  // namespace Engine
