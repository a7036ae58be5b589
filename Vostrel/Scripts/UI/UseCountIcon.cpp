/*
 * Switches FullImage on and off for one icon, at once or through a scale tween. Both setters kill
 * the running tween and record the flag before they look up the image, so IsFull answers correctly
 * even when FullImage is missing.
 */
#include "Vostrel/Scripts/UI/UseCountIcon.h"

#include "Engine/Core/Log.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::UI {

bool UseCountIcon::IsFull() const {
    if (_isFull) return *_isFull;
    const Engine::SceneObject* image = FullImage.Get();
    return image && image->ActiveSelf();
}

void UseCountIcon::SetFullImmediate(bool full) {
    // Read before the kill: an interrupted tween can leave the image at a partial scale, and this
    // is what makes the full branch reset it.
    const bool wasAnimating = _tween.IsActive();
    _tween.Kill();
    _isFull = full;
    Engine::SceneObject* image = FullImage.Get();
    if (!image) {
        Engine::Log::Error(NO_FULL_IMAGE, &Object());
        return;
    }
    if (full) {
        if (!image->ActiveSelf() || wasAnimating) {
            image->SetActive(true);
            image->GetTransform().SetLocalScale({1, 1, 1});
        }
    } else if (image->ActiveSelf()) {
        image->SetActive(false);
    }
}

void UseCountIcon::SetFullAnimated(bool full) {
    // Compares the recorded target, not the picture, so repeating a call lets its running tween
    // finish.
    if (IsFull() == full) return;
    _tween.Kill();
    _isFull = full;
    Engine::SceneObject* image = FullImage.Get();
    if (!image) {
        Engine::Log::Error(NO_FULL_IMAGE, &Object());
        return;
    }
    // The callbacks run later and hold a handle, because the image may be destroyed by then.
    Engine::Handle<Engine::SceneObject> target(image);
    Engine::Transform& transform = image->GetTransform();
    if (full) {
        transform.SetLocalScale({0, 0, 0});
        _tween = Engine::Tweens::Scale(transform, Engine::Vector3{1, 1, 1}, ANIMATION_DURATION)
                     .SetEase(Engine::Ease::OutBack)
                     .OnStart([target] {
                         if (Engine::SceneObject* shown = target.Get()) shown->SetActive(true);
                     });
    } else if (image->ActiveSelf()) {
        // Shrinks from the current scale, so an interrupted growth turns back from where it was.
        _tween = Engine::Tweens::Scale(transform, Engine::Vector3{0, 0, 0}, ANIMATION_DURATION)
                     .SetEase(Engine::Ease::InBack)
                     .OnComplete([target] {
                         if (Engine::SceneObject* hidden = target.Get()) hidden->SetActive(false);
                     });
    }
}

}  // namespace Vostrel::Scripts::UI
