#pragma once
#include "Engine/UI/Length.h"
#include "Engine/UI/UiElement.h"

namespace Engine {

// A block of the UI: a rectangle sized, placed and aligned by lengths.
//
// Layout of a block inside its parent's rectangle P (reference pixels):
//  1. the space S is P with each edge moved inward by its margin (a negative
//     margin moves it outward); percentage margins are of P's width (left,
//     right) or height (bottom, top);
//  2. the width and height are the size lengths, percentages of S's width
//     and height (negative or NaN sizes count as 0);
//  3. the block is aligned in S (left, centre or right; bottom, centre or top);
//  4. the position lengths move it (percentages of S's width and height).
// So the default block (size 100 % by 100 %, no margins, centred, position 0)
// fills its parent, and a position of (-25 %, -40 %) moves a centred block a
// quarter of S's width left and 40 % of its height down.
class UiBlock : public UiElement {
public:
    UiBlock() = default;
    ~UiBlock() override = default;

    const UiBlock* AsBlock() const override { return this; }

    const Length3& Size() const { return _size; }
    void SetSize(Length3 size);
    void SetWidth(Length width);
    void SetHeight(Length height);

    const Length3& Position() const { return _position; }
    void SetPosition(Length3 position);

    const UiMargins& Margins() const { return _margins; }
    void SetMargins(UiMargins margins);

    const UiAlignment& Alignment() const { return _alignment; }
    // A value outside an alignment enumeration is refused with the error
    // "UI alignment value out of range"; that axis is centred instead.
    void SetAlignment(UiAlignment alignment);

    // The placing of the blocks right below this one (see UiFlow). Values
    // outside the enumerations are refused with the error "UI flow value out
    // of range" and leave the setting as it was.
    UiFlow ChildFlow() const { return _childFlow; }
    void SetChildFlow(UiFlow flow);
    UiJustify ChildJustify() const { return _childJustify; }
    void SetChildJustify(UiJustify justify);
    // Between neighbours of a row or column; a percentage is of this block's width (row) or height (column).
    Length ChildSpacing() const { return _childSpacing; }
    void SetChildSpacing(Length spacing);

    // The point it turns about when its object turns about z (see UiElement::TurnPivot).
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 TurnPivot() const override { return _pivot; }

protected:
    UiRect Place(const UiRect& parent) const override;

private:
    Length3 _size = Length3::Percent(100, 100);
    Length3 _position;
    UiMargins _margins;
    UiAlignment _alignment;
    UiFlow _childFlow = UiFlow::None;
    UiJustify _childJustify = UiJustify::Start;
    Length _childSpacing;
    Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace Engine
