/*
 * The first frame starts the hover tween and the spinner, which then run without further calls
 * from here. OnCollide performs the collection, guarded by _isCollected, which nothing clears
 * afterwards.
 */
#include "Vostrel/Scripts/Collectibles/CollectibleCore.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Services/Spinner.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::Collectibles {

void CollectibleCore::OnFirstFrame() {
    if (!HoverEffect && !Rotation) return;
    Engine::Transform* model = Model.Get();
    if (!model) {
        Engine::Log::Error(NO_MODEL_ERROR, this);
        return;
    }
    if (HoverEffect) {
        const Engine::Handle<Engine::Transform> target(model);
        // Endless back-and-forth movement relative to the starting height: from local y 1 with
        // HoverDistance 0.5, the model swings between 1 and 1.5. Both callbacks hold a handle, so
        // a destroyed model is not touched, and the setter rereads the position to keep x and z
        // current.
        Engine::Tweens::To(
            [target] {
                const Engine::Transform* t = target.Get();
                return t ? t->LocalPosition().y : 0.0f;
            },
            [target](float y) {
                if (Engine::Transform* t = target.Get()) {
                    Engine::Vector3 p = t->LocalPosition();
                    p.y = y;
                    t->SetLocalPosition(p);
                }
            },
            HoverDistance, HoverDuration)
            .SetRelative()
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .BindTo(model);
    }
    if (Rotation) {
        Engine::SceneObject& o = model->Object();
        auto* spinner = o.GetComponent<Engine::Spinner>();
        // Reuses a spinner already on the model, so two do not turn it at once.
        if (!spinner) spinner = o.AddComponent<Engine::Spinner>();
        spinner->Set(Engine::Vector3(0.0f, RotationSpeed, 0.0f), true);
    }
}

void CollectibleCore::OnCollide(Engine::Transform& /*transform*/, Engine::Vector3 /*hitPoint*/) {
    if (_isCollected) return;
    if (const Engine::Template* fx = CollectFx.Get()) {
        Engine::ObjectPool::LendAt(*fx, GetTransform().Position() + Engine::Vector3(0.0f, COLLECT_FX_HEIGHT, 0.0f));
    }
    // Set before the event is raised, so a contact caused by a listener cannot collect again.
    _isCollected = true;
    if (ScriptableEvent::GameEvent* collected = CollectedEvent.Get()) {
        collected->Raise(Engine::Handle<Engine::EngineObject>(&Object()));
    } else {
        Engine::Log::Error(NO_COLLECTED_EVENT_ERROR, this);
    }
    // Comes after the raise, so listeners are called before this hides the object, while
    // AfterCollected runs once it is hidden.
    if (DisableOnCollect) Object().SetActive(false);
    AfterCollected();
}

}  // namespace Vostrel::Scripts::Collectibles
