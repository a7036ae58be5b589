#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"

namespace Engine {

// On the object of a UI element: clips everything below the element to the
// element's rectangle (drawing and hit testing), and tints the element and
// everything below it (nested masks multiply their tints). With clipping off
// it only tints. Several masks on one object multiply their tints, and clip
// when any of them clips.
class ClipMask : public Component {
public:
    ClipMask() = default;
    ~ClipMask() override = default;

    bool Clipping() const { return _clipping; }
    void SetClipping(bool clipping);
    Color Tint() const { return _tint; }
    void SetTint(Color tint);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _clipping = true;
    Color _tint = Color::White();
};

}  // namespace Engine
