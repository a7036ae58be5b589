#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/UiBlock.h"

namespace Engine {

// A radial fill: only a wedge of the image is drawn, from StartAngle through
// FillAngle degrees (positive anticlockwise, negative clockwise; 360 or -360
// draws the whole image). Angles are measured from the image's up direction.
struct RadialFill {
    bool Enabled = false;
    float FillAngle = 360;
    float StartAngle = 0;

    // The share of the full turn that is drawn, 0..1 (NaN draws nothing).
    float FillAmount() const;
    constexpr bool operator==(const RadialFill&) const = default;
};

// A radial gradient drawn over the image: Color at the centre, fading out at
// Radius (a fraction of the image's size). Centre is in 0..1 of the image,
// Rotation in degrees.
struct RadialGradient {
    bool Enabled = false;
    Engine::Color Color = Engine::Color::White();
    Vector2 Centre{0.5f, 0.5f};
    float Radius = 0.5f;
    float Rotation = 0;

    constexpr bool operator==(const RadialGradient&) const = default;
};

// A 2-D UI block: a block that shows a sprite (or a plain rectangle of its
// colour without one), optionally radially filled and with a radial gradient.
// It blocks the pointer by default.
class ImageBlock : public UiBlock {
public:
    ImageBlock() { _blocksPointer = true; }
    ~ImageBlock() override = default;

    Kind DrawKind() const override { return Kind::Image; }

    // The sprite shown, or nullptr (also once the sprite asset is gone).
    Engine::Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Engine::Sprite* sprite) { _sprite = sprite; }

    const RadialFill& GetRadialFill() const { return _fill; }
    void SetRadialFill(RadialFill fill) { _fill = fill; }
    bool RadialFillEnabled() const { return _fill.Enabled; }
    void SetRadialFillEnabled(bool enabled) { _fill.Enabled = enabled; }
    float FillAngle() const { return _fill.FillAngle; }
    void SetFillAngle(float degrees) { _fill.FillAngle = degrees; }

    const RadialGradient& GetRadialGradient() const { return _gradient; }
    void SetRadialGradient(RadialGradient gradient) { _gradient = gradient; }
    Color GradientColor() const { return _gradient.Color; }
    // Changes only the gradient's colour: its centre, radius, rotation and switch stay.
    void SetGradientColor(Color color) { _gradient.Color = color; }

private:
    Handle<Engine::Sprite> _sprite;
    RadialFill _fill;
    RadialGradient _gradient;
};

}  // namespace Engine
