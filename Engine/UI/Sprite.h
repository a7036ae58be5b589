#pragma once
#include "Engine/Core/Asset.h"

namespace Engine {

// The outline a sprite gives the image blocks that show it, drawn with a soft
// edge: the whole rectangle, the ellipse inside it, or a ring (the ellipse
// less the one RingInner times its size).
enum class SpriteShape { Rectangle, Ellipse, Ring };

// A 2-D picture shown by image blocks: for now a shape filled with the
// block's colour (pixel data and its size come with the renderer).
class Sprite : public Asset {
public:
    Sprite() = default;
    ~Sprite() override = default;

    SpriteShape Shape = SpriteShape::Rectangle;
    float RingInner = 0.8f;  // a ring's inner size as a share of its outer size
};

}  // namespace Engine
