#pragma once
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Tween/TweenHandle.h"

namespace Engine {

class FloatingNumberTemplate;

// One floating text lent out by FloatingNumbers: what it shows and how far
// through its life it is. It gives itself back to the object pool when its
// life ends (disabling it does not stop the clock).
class FloatingNumber : public Component {
public:
    const std::string& Text() const { return _text; }
    // The colour it was shown with, alpha included.
    Color BaseColor() const { return _color; }
    // The colour now: BaseColor with the fade applied to its alpha.
    Color CurrentColor() const;
    // 0 when shown, 1 at the end of its life.
    float Progress() const { return _progress; }
    bool IsShowing() const { return _tween.IsActive(); }

    // Starts showing `text` from the current local position (used by FloatingNumbers).
    void Show(const FloatingNumberTemplate& look, std::string text, Color color);

private:
    void Step(float progress);

    std::string _text;
    Color _color;
    Vector3 _rise;
    Vector3 _startLocal;
    float _progress = 0;
    TweenHandle _tween;
};

}  // namespace Engine
