#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/TrailRenderer.h"

namespace CarFX {

// Skid marks and tyre smoke at the two back wheels while the car body is
// turned more than 5 degrees off the road's direction.
//
// Idle until the car's pose controller announces the back wheels; from then
// on, every frame, the component's world yaw (read to a thousandth of a
// degree, so a yaw set to 180 is not read as a hair less, and folded into
// -180..180) decides:
// above 5 degrees a skid starts and the marks (trail renderers lent from the
// object pool, placed at the back wheels under the wheels' parent) draw; at 5
// or less the skid ends, the marks are handed over to the road (detached where
// they lie) and each is cleared and given back to the pool 5 seconds of real
// time later; the next skid lends fresh marks. The smoke emitters (one per
// back wheel, lent once) emit floor(|yaw| / 4) particles per unit of distance
// while skidding, none otherwise.
//
// A mark handed over to the road belongs to its delayed return alone: the
// return holds the mark by handle and lend generation and does nothing when
// the mark is gone (its scene unloaded) or has been lent again meanwhile.
class CarSkidFX : public Engine::Component {
public:
    using WheelList = std::vector<Engine::Handle<Engine::SceneObject>>;

    static constexpr float SKID_ANGLE = 5.0f;
    static constexpr float MARK_LIFETIME = 5.0f;
    static constexpr const char* NO_TRAIL_ERROR = "CarSkidFX has no skid trail template; skid marks are off";
    static constexpr const char* NO_SMOKE_ERROR = "CarSkidFX has no smoke particle template; tyre smoke is off";
    static constexpr const char* NO_ROTATE_CONTROLLER_ERROR =
        "CarSkidFX has no car rotate controller; the back wheels are never announced";

    // One skid mark: a template whose root carries a trail renderer.
    Engine::Handle<Engine::Template> SkidTrailTemplate;
    // The car's pose controller, which announces the back wheels once through
    // its OnBackWheelsFound list. Set through SetCarRotateController.
    Engine::Handle<Engine::Component> CarRotateController;
    // The tyre smoke: a template whose root carries a particle system.
    Engine::Handle<Engine::Template> SmokeParticle;

    // Takes `controller` as CarRotateController: any component with an
    // OnBackWheelsFound callback list whose one argument is a list of wheel
    // objects (handles or pointers).
    template <class Controller>
    void SetCarRotateController(Controller* controller) {
        CarRotateController = controller;
        _subscribe = [](Engine::Component& c, CarSkidFX& self) -> std::function<void()> {
            Engine::Handle<CarSkidFX> fx(&self);
            auto& list = static_cast<Controller&>(c).OnBackWheelsFound;
            auto token = list.Add([fx](const auto& wheels) {
                if (CarSkidFX* live = fx.Get()) live->SpawnSkidTrail(WheelList(wheels.begin(), wheels.end()));
            });
            Engine::Handle<Engine::Component> owner(&c);
            return [owner, token] {
                if (Engine::Component* live = owner.Get()) static_cast<Controller*>(live)->OnBackWheelsFound.Remove(token);
            };
        };
    }

    // What a test or a renderer may read.
    bool IsSkidding() const { return _isSkidding; }
    bool IsActive() const { return _isActive; }
    float YAngle() const { return _yAngle; }
    // The marks still attached to the car (the current or the next skid's).
    std::vector<Engine::TrailRenderer*> SpawnedTrails() const;
    std::vector<Engine::ParticleSystem*> SpawnedSmokeParticles() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void SpawnSkidTrail(const WheelList& wheels);
    void SetSkidTrailsActivity(bool activity);
    void UpdateSmoke();

    bool _isSkidding = false;
    bool _isActive = false;
    std::vector<Engine::Handle<Engine::TrailRenderer>> _spawnedTrails;
    WheelList _wheels;
    std::vector<Engine::Handle<Engine::ParticleSystem>> _spawnedSmokeParticles;
    float _yAngle = 0.0f;

    std::function<std::function<void()>(Engine::Component&, CarSkidFX&)> _subscribe;
    std::function<void()> _unsubscribe;
};

}  // namespace CarFX
