/*
 * Adds the car and camera effects to a race scene and gathers their components again afterwards.
 * Templates and the post-processing profile are made first, then a wrapped scene builder runs the
 * plain race and hangs the effects on its car. The car part either reuses the pivots of the
 * steering hierarchy or builds its own, and that choice decides who tells the skid effect about
 * the back wheels. Speed and nitro state reach the effects through reference values owned by the
 * race's assets.
 */
#include "Scenes/RaceEffects.h"

#include "Engine/Core/Transform.h"
#include "Engine/Render/TrailRenderer.h"
#include "Scripts/CarSystem/CarController.h"
#include "Scripts/CarSystem/CarModelRotateController.h"

namespace Scenes {

using Engine::SceneObject;
using Engine::Vector3;

// A template that is switched off stays nullptr. The profile is created in any case, merely
// without the effects that are switched off, so the volume in BuildRaceEffects has one to point
// at.
RaceEffectsAssets MakeRaceEffectsAssets(Engine::Application& app, const RaceEffectsOptions& options) {
    RaceEffectsAssets a;
    a.Options = options;
    if (options.WithSkidTrail) {
        a.SkidTrail = app.Assets().Create<Engine::Template>("SkidMark", [](Engine::Scene& s) {
            SceneObject* o = s.CreateObject("SkidMark");
            auto* trail = o->AddComponent<Engine::TrailRenderer>();
            trail->Time = 30.0f;
            // Equal widths here and equal colours below keep the mark from tapering or fading
            // along its length.
            trail->StartWidth = 0.25f;
            trail->EndWidth = 0.25f;
            // A dark rubber mark lying on the road.
            trail->Alignment = Engine::TrailAlignment::Ground;
            trail->GroundHeight = 0.02f;
            trail->StartColor = Engine::Color(0.08f, 0.08f, 0.09f, 0.7f);
            trail->EndColor = Engine::Color(0.08f, 0.08f, 0.09f, 0.7f);
            return o;
        });
    }
    if (options.WithSmoke) {
        a.Smoke = app.Assets().Create<Engine::Template>("TyreSmoke", [](Engine::Scene& s) {
            SceneObject* o = s.CreateObject("TyreSmoke");
            auto* smoke = o->AddComponent<Engine::ParticleSystem>();
            // With a rate of zero the system gives off nothing over time by itself: the puffs have
            // to be requested by the effect that uses the template.
            smoke->RateOverTime = 0.0f;
            smoke->StartLifetime = 0.5f;
            // Small faint puffs left behind on the road, drifting slowly: they
            // lie below the car on screen and never hide it.
            smoke->SimulationSpace = Engine::ParticleSpace::World;
            smoke->StartSize = Engine::ParticleRange{0.25f, 0.45f};
            smoke->StartSpeed = Engine::ParticleRange{0.2f, 0.6f};
            smoke->StartColor = Engine::Color(0.85f, 0.85f, 0.88f, 0.18f);
            return o;
        });
    }
    a.Profile = app.Assets().Create<Engine::PostProcessProfile>("NosProfile");
    if (options.WithMotionBlur) a.Profile->AddMotionBlur();
    if (options.WithLensDistortion) a.Profile->AddLensDistortion();
    return a;
}

// The returned builder holds copies of both structs, so the caller's may go out of scope, but the
// assets they point to must still exist when it runs. The race is built first because
// BuildRaceEffects looks up its "Car".
Engine::SceneBuilder RaceEffectsSceneBuilder(const RaceAssets& race, const RaceEffectsAssets& effects) {
    Engine::SceneBuilder base = RaceSceneBuilder(race);
    return [base, race, effects](Engine::Scene& s) {
        base(s);
        BuildRaceEffects(s, race, effects);
    };
}

// Needs an object named "Car" with its CarController already in the scene, as neither is created
// here.
void BuildRaceEffects(Engine::Scene& s, const RaceAssets& race, const RaceEffectsAssets& effects) {
    const RaceEffectsOptions& o = effects.Options;
    SceneObject* carObject = s.FindObject("Car");
    auto* car = carObject->GetComponent<CarSystem::CarController>();

    SceneObject* body = nullptr;
    SceneObject* pitch = nullptr;
    SceneObject* tilt = nullptr;
    CarSystem::CarModelRotateController* pose = nullptr;
    if (o.OnSteering) {
        body = s.FindObject("CarBody");
        pose = body ? body->GetComponent<CarSystem::CarModelRotateController>() : nullptr;
        pitch = s.FindObject("CarPitch");
        tilt = s.FindObject("CarTilt");
    }
    // The steering hierarchy is used whole or not at all: if one part is missing, three new pivots
    // are made. pose is cleared as well, because it is tested again below, and a leftover one
    // would tie the skid effect to a body that no longer carries it.
    if (!pose || !pitch || !tilt) {
        body = s.CreateObject("CarBody", carObject);
        pitch = s.CreateObject("CarPitch", body);
        tilt = s.CreateObject("CarTilt", pitch);
        pose = nullptr;
    }
    // Tilt and pitch get a pivot each, one under the other, so that the two effects work on
    // separate transforms and add up.
    tilt->AddComponent<CarFX::CarHitTheObstacleFX>();
    pitch->AddComponent<CarFX::CarStopFX>()->CarControllerAccess = car;

    auto* skid = body->AddComponent<CarFX::CarSkidFX>();
    // Both templates are nullptr when their options are off.
    skid->SkidTrailTemplate = effects.SkidTrail;
    skid->SmokeParticle = effects.Smoke;
    if (pose) {
        skid->SetCarRotateController(pose);
    } else {
        SceneObject* wheels = s.CreateObject("Wheels", body);
        // The wheels are announced once, on the first frame. The list is filled and the skid
        // effect connected during the build, ahead of that; a listener added later would miss the
        // call.
        auto* announcer = body->AddComponent<BackWheelsAnnouncer>();
        announcer->AnnounceAtStart = o.AnnounceWheels;
        // The front pair comes first, at z 1.2, and the back pair last, at z -1.2. The test i >= 2
        // below relies on this order: reordering the places would announce the wrong wheels.
        const Vector3 places[] = {{-0.8f, -0.3f, 1.2f}, {0.8f, -0.3f, 1.2f}, {-0.8f, -0.3f, -1.2f}, {0.8f, -0.3f, -1.2f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject* wheel = s.CreateObject("Wheel" + std::to_string(i), wheels);
            wheel->GetTransform().SetLocalPosition(places[i]);
            if (i >= 2) announcer->BackWheels.emplace_back(wheel);
        }
        skid->SetCarRotateController(announcer);
    }

    // A child of the body and not of the pitch pivot, so the exhaust turns with the car but
    // doesn't nod or tilt with it.
    SceneObject* exhaust = s.CreateObject("Exhaust", body);
    exhaust->GetTransform().SetLocalPosition({0.4f, -0.2f, -1.6f});
    auto* particles = exhaust->AddComponent<Engine::ParticleSystem>();
    particles->StartLifetime = 0.5f;
    if (o.OnSteering) {
        // Small grey puffs behind the displayed car.
        particles->StartSize = Engine::ParticleRange{0.25f};
        particles->StartColor = Engine::Color(0.6f, 0.6f, 0.65f, 0.7f);
    }
    exhaust->AddComponent<CarFX::ExhaustParticleSetter>()->CarSpeed = race.CurrentCarSpeed;

    SceneObject* cameraObject = s.CreateObject("FollowCamera");
    auto* camera = cameraObject->AddComponent<Engine::VirtualCamera>();
    camera->FollowOffset = o.StartFollowOffset;
    camera->AimOffset = o.StartAimOffset;
    // Follows the car object, not CarBody, so the movements of the pivots below it don't shake the
    // view.
    camera->SetFollow(&carObject->GetTransform());
    camera->SetLookAt(&carObject->GetTransform());
    auto* nosCamera = cameraObject->AddComponent<CameraFX::NosCameraSetter>();
    nosCamera->TargetFollowOffsetBeforeHitObstacle = o.NosOffsetBeforeHit;
    nosCamera->TargetFollowOffsetAfterHitObstacle = o.NosOffsetAfterHit;
    nosCamera->FXDuration = o.FXDuration;
    nosCamera->IsNosActive = race.IsNosActive;
    auto* gameCamera = cameraObject->AddComponent<CameraFX::GameCameraSetter>();
    gameCamera->CameraFollowOffset = o.WallFollowOffset;
    gameCamera->TrackedObjectOffset = o.WallAimOffset;
    // The wall framing gets a direct pointer to the nitro framing, as both work with the one
    // camera on this object.
    gameCamera->NosCamera = nosCamera;

    SceneObject* post = s.CreateObject("PostProcessing");
    post->AddComponent<Engine::PostProcessVolume>()->Profile = effects.Profile;
    // Shares IsNosActive with the nitro camera, so picture and framing answer to the same flag.
    post->AddComponent<CameraFX::NosPostProcessFX>()->IsNosActive = race.IsNosActive;
}

// Fields whose component isn't in the application stay null.
RaceEffects FindRaceEffects(Engine::Application& app) {
    RaceEffects r;
    r.Announcer = app.FindFirst<BackWheelsAnnouncer>();
    if (r.Announcer) {
        r.CarBody = &r.Announcer->GetTransform();
        for (const auto& w : r.Announcer->BackWheels)
            if (SceneObject* o = w.Get()) r.BackWheels.push_back(o);
    }
    r.Skid = app.FindFirst<CarFX::CarSkidFX>();
    if (!r.Announcer && r.Skid) r.CarBody = &r.Skid->GetTransform();
    r.StopPitch = app.FindFirst<CarFX::CarStopFX>();
    r.Tilt = app.FindFirst<CarFX::CarHitTheObstacleFX>();
    r.Exhaust = app.FindFirst<CarFX::ExhaustParticleSetter>();
    r.ExhaustParticles = r.Exhaust ? r.Exhaust->Object().GetComponent<Engine::ParticleSystem>() : nullptr;
    r.Camera = app.FindFirst<Engine::VirtualCamera>();
    r.GameCamera = app.FindFirst<CameraFX::GameCameraSetter>();
    r.NosCamera = app.FindFirst<CameraFX::NosCameraSetter>();
    r.NosPost = app.FindFirst<CameraFX::NosPostProcessFX>();
    return r;
}

}  // namespace Scenes
