/*
 * Turns the component's yaw into skid marks and tyre smoke. The wheel announcement reaches
 * SpawnSkidTrail, which lends marks and emitters and sets _isActive; from then on OnFrame compares
 * the folded yaw with SKID_ANGLE, switches the marks when _isSkidding changes and refreshes the
 * smoke rate. Ending a skid empties _spawnedTrails, and that emptiness makes the next skid lend
 * new marks for the wheels kept in _wheels.
 */
#include "Scripts/CarFX/CarSkidFX.h"

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Tween/Tweens.h"

namespace CarFX {

namespace {

// Yaws closer than this to a whole number of thousandths of a degree are read
// as that number: a yaw written as 180 reads back as 179.99998, which must
// still give the smoke rate of 180.
constexpr float YAW_GRID = 1000.0f;

// Rounds before folding, so 179.99998 becomes 180 and later gives a smoke rate of 45 instead of
// 44. A yaw of 270 folds to -90.
float FoldYaw(float angle) {
    // An infinite angle would never leave the loops below, since subtracting 360 keeps it
    // infinite.
    if (!std::isfinite(angle)) return angle;
    angle = std::round(angle * YAW_GRID) / YAW_GRID;
    while (angle > 360.0f) angle -= 360.0f;
    while (angle < -360.0f) angle += 360.0f;
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

}  // namespace

void CarSkidFX::OnCreate() {
    if (!SkidTrailTemplate.Get()) Engine::Log::Error(NO_TRAIL_ERROR, this);
    if (!SmokeParticle.Get()) Engine::Log::Error(NO_SMOKE_ERROR, this);
}

void CarSkidFX::OnEnable() {
    Engine::Component* controller = CarRotateController.Get();
    // Assigning CarRotateController directly leaves _subscribe empty, which counts as having no
    // controller here.
    if (!controller || !_subscribe) {
        Engine::Log::Error(NO_ROTATE_CONTROLLER_ERROR, this);
        return;
    }
    _unsubscribe = _subscribe(*controller, *this);
}

void CarSkidFX::OnDisable() {
    if (_unsubscribe) _unsubscribe();
    // Cleared so that a later disable without a successful enable in between does not remove the
    // same token again.
    _unsubscribe = nullptr;
}

std::vector<Engine::TrailRenderer*> CarSkidFX::SpawnedTrails() const {
    std::vector<Engine::TrailRenderer*> out;
    for (const auto& h : _spawnedTrails)
        if (Engine::TrailRenderer* t = h.Get()) out.push_back(t);
    return out;
}

std::vector<Engine::ParticleSystem*> CarSkidFX::SpawnedSmokeParticles() const {
    std::vector<Engine::ParticleSystem*> out;
    for (const auto& h : _spawnedSmokeParticles)
        if (Engine::ParticleSystem* p = h.Get()) out.push_back(p);
    return out;
}

// Runs for the announcement and again from SetSkidTrailsActivity with _wheels itself. Marks are
// added on each run; the wheel list and the emitters are filled only while they are empty.
void CarSkidFX::SpawnSkidTrail(const WheelList& wheels) {
    if (const Engine::Template* trail = SkidTrailTemplate.Get()) {
        for (const auto& w : wheels) {
            Engine::SceneObject* wheel = w.Get();
            if (!wheel) continue;
            Engine::Transform* parent = wheel->GetTransform().Parent();
            auto* mark = Engine::ObjectPool::Lend<Engine::TrailRenderer>(
                *trail, parent ? &parent->Object() : nullptr);
            if (!mark) continue;
            mark->GetTransform().SetPosition(wheel->GetTransform().Position());
            _spawnedTrails.emplace_back(mark);
            // Marks start switched off; SetSkidTrailsActivity(true) lets them draw.
            mark->SetEnabled(false);
        }
    }
    if (_wheels.empty()) _wheels = wheels;
    if (_spawnedSmokeParticles.empty()) {
        if (const Engine::Template* smoke = SmokeParticle.Get()) {
            for (const auto& w : _wheels) {
                Engine::SceneObject* wheel = w.Get();
                if (!wheel) continue;
                auto* emitter = Engine::ObjectPool::Lend<Engine::ParticleSystem>(*smoke, wheel);
                if (!emitter) continue;
                emitter->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
                _spawnedSmokeParticles.emplace_back(emitter);
                emitter->RateOverDistance = 0.0f;
            }
        }
    }
    _isActive = true;
}

void CarSkidFX::OnFrame() {
    // Refreshed before the _isActive check, so YAngle() is current even before the wheels are
    // announced.
    _yAngle = FoldYaw(GetTransform().EulerAngles().y);
    if (!_isActive) return;
    const bool turned = std::fabs(_yAngle) > SKID_ANGLE;
    if (turned && !_isSkidding) {
        SetSkidTrailsActivity(true);
        _isSkidding = true;
    } else if (!turned && _isSkidding) {
        SetSkidTrailsActivity(false);
        _isSkidding = false;
    }
    UpdateSmoke();
}

void CarSkidFX::SetSkidTrailsActivity(bool activity) {
    if (_spawnedTrails.empty()) SpawnSkidTrail(_wheels);
    // A copy, because the loop erases from _spawnedTrails, which would invalidate its iterators.
    const auto marks = _spawnedTrails;
    for (const auto& h : marks) {
        Engine::TrailRenderer* mark = h.Get();
        if (activity) {
            if (mark) mark->SetEnabled(true);
            continue;
        }
        // Erased before the null check, so handles to destroyed marks leave the list too and
        // cannot keep it from becoming empty.
        std::erase(_spawnedTrails, h);
        if (!mark) continue;
        mark->GetTransform().SetParent(nullptr, true);
        // The mark now lies on the road; only its own return may take it back.
        Engine::Handle<Engine::SceneObject> object(&mark->Object());
        const std::uint32_t generation = Engine::ObjectPool::LendGeneration(mark->Object());
        // Captures handles and the generation but not `this`, so the return does not depend on
        // this component still existing.
        Engine::Tweens::DelayedCall(MARK_LIFETIME, [h, object, generation] {
            Engine::SceneObject* o = object.Get();
            if (!o || o->PendingDestroy()) return;
            if (!Engine::ObjectPool::IsLentOut(*o) || Engine::ObjectPool::LendGeneration(*o) != generation) return;
            if (Engine::TrailRenderer* t = h.Get()) t->Clear();
            Engine::ObjectPool::TakeBack(o);
        });
    }
}

void CarSkidFX::UpdateSmoke() {
    // A yaw of -90 gives floor(22.5) = 22. Just above the 5 degree threshold the rate is 1, so a
    // skid always smokes a little.
    const float rate = _isSkidding ? std::floor(std::fabs(_yAngle * 0.25f)) : 0.0f;
    for (const auto& h : _spawnedSmokeParticles)
        if (Engine::ParticleSystem* smoke = h.Get()) smoke->RateOverDistance = rate;
}

}  // namespace CarFX
