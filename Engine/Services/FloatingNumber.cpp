/*
 * Runs the life of one floating text as a single tween from 0 to 1, whose progress moves the
 * object along its rise and sets the fade. Show resets all of it, since pooled copies are used
 * again, and the tween's end hands the object back.
 */
#include "Engine/Services/FloatingNumber.h"

#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Services/FloatingNumberTemplate.h"
#include "Engine/Tween/Tweens.h"

namespace Engine {

namespace {
// The fade starts half-way through the life.
constexpr float FADE_START = 0.5f;
}

Color FloatingNumber::CurrentColor() const {
    Color c = _color;
    // At progress 0.75 the alpha is scaled by 1 - 0.25 / 0.5 = 0.5, and at 1 it reaches 0.
    if (_progress > FADE_START) c.a *= 1.0f - (_progress - FADE_START) / (1.0f - FADE_START);
    return c;
}

void FloatingNumber::Show(const FloatingNumberTemplate& look, std::string text, Color color) {
    // A tween left from an earlier showing would keep moving this object and return it to the pool
    // too early.
    _tween.Kill();
    _text = std::move(text);
    _color = color;
    _rise = look.Rise;
    _progress = 0;
    _startLocal = GetTransform().LocalPosition();
    // The callbacks hold a handle instead of a raw pointer and do nothing once it no longer
    // resolves.
    Handle<FloatingNumber> self(this);
    _tween = Tweens::To([] { return 0.0f; },
                        [self](float p) {
                            if (FloatingNumber* n = self.Get()) n->Step(p);
                        },
                        1.0f, look.Lifetime)
                 .SetEase(Ease::Linear)
                 .SetIgnoreTimeScale(look.RealTime)
                 .BindTo(this)
                 .OnStart([self] {
                     // Read where it stands once it starts: whoever spawned it may have moved it.
                     if (FloatingNumber* n = self.Get()) n->_startLocal = n->GetTransform().LocalPosition();
                 })
                 .OnComplete([self] {
                     if (FloatingNumber* n = self.Get()) ObjectPool::TakeBack(&n->Object());
                 });
}

void FloatingNumber::Step(float progress) {
    _progress = progress;
    GetTransform().SetLocalPosition(_startLocal + _rise * progress);
}

}  // namespace Engine
