#pragma once
// The race car's and the race camera's effects on top of the race
// (RaceTrack.h): the car's body pivot with its wheels, the tilt, braking pitch,
// skid marks and exhaust; a follow camera with its wall-hit and nitro
// framings; a post-processing volume pulsed by nitro.
//
// Car layout, stand-in mode: Car > CarBody (the yawing body, with the skid
// effect and the stand-in pose controller that announces the back wheels) >
// CarPitch (the braking pitch) > CarTilt (the obstacle tilt); CarBody >
// Wheels > four wheels, the back pair last; CarBody > Exhaust (particles and
// their setter).
//
// On the steering hierarchy (OnSteering, a race built with steering and
// RaceSteeringOptions::WithEffectPivots): the skid effect sits on the real
// CarBody and listens to its CarModelRotateController, which announces the
// back wheels of the displayed model; the braking pitch and the tilt sit on
// the steering's CarPitch and CarTilt pivots; the exhaust on CarBody.
#include <vector>

#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/PostProcessProfile.h"
#include "Engine/Render/PostProcessVolume.h"
#include "Scripts/CameraFX/GameCameraSetter.h"
#include "Scripts/CameraFX/NosCameraSetter.h"
#include "Scripts/CameraFX/NosPostProcessFX.h"
#include "Scripts/CarFX/CarHitTheObstacleFX.h"
#include "Scripts/CarFX/CarSkidFX.h"
#include "Scripts/CarFX/CarStopFX.h"
#include "Scripts/CarFX/ExhaustParticleSetter.h"
#include "Scenes/RaceTrack.h"

namespace Scenes {

// Stands in for the car's pose controller: announces the back wheels once,
// before its first frame, to whoever listens.
class BackWheelsAnnouncer : public Engine::Component {
public:
    Engine::CallbackList<std::vector<Engine::Handle<Engine::SceneObject>>> OnBackWheelsFound;
    std::vector<Engine::Handle<Engine::SceneObject>> BackWheels;
    // Off: the wheels are never announced (a test announces them itself).
    bool AnnounceAtStart = true;

    void Announce() { OnBackWheelsFound.Invoke(BackWheels); }

protected:
    void OnFirstFrame() override {
        if (AnnounceAtStart) Announce();
    }
};

struct RaceEffectsOptions {
    bool WithSkidTrail = true;
    bool WithSmoke = true;
    bool WithMotionBlur = true;
    bool WithLensDistortion = true;
    bool AnnounceWheels = true;
    // Put the car's effects onto the steering's hierarchy (see above).
    bool OnSteering = false;

    Engine::Vector3 StartFollowOffset{0.0f, 4.0f, -8.0f};
    Engine::Vector3 StartAimOffset{0.0f, 0.0f, 0.0f};
    Engine::Vector3 WallFollowOffset{0.0f, 6.0f, -12.0f};
    Engine::Vector3 WallAimOffset{0.0f, 1.0f, 4.0f};
    Engine::Vector3 NosOffsetBeforeHit{0.0f, 3.0f, -11.0f};
    Engine::Vector3 NosOffsetAfterHit{0.0f, 5.0f, -15.0f};
    float FXDuration = 2.0f;
};

struct RaceEffectsAssets {
    RaceEffectsOptions Options;
    Engine::Template* SkidTrail = nullptr;
    Engine::Template* Smoke = nullptr;
    Engine::PostProcessProfile* Profile = nullptr;
};

// Make them again after every application start.
RaceEffectsAssets MakeRaceEffectsAssets(Engine::Application& app, const RaceEffectsOptions& options = {});
// The race scene with the effects.
Engine::SceneBuilder RaceEffectsSceneBuilder(const RaceAssets& race, const RaceEffectsAssets& effects);
// Adds the effects to a race being built (its "Car" object is composed).
void BuildRaceEffects(Engine::Scene& scene, const RaceAssets& race, const RaceEffectsAssets& effects);

struct RaceEffects {
    Engine::Transform* CarBody = nullptr;
    std::vector<Engine::SceneObject*> BackWheels;
    BackWheelsAnnouncer* Announcer = nullptr;
    CarFX::CarSkidFX* Skid = nullptr;
    CarFX::CarStopFX* StopPitch = nullptr;
    CarFX::CarHitTheObstacleFX* Tilt = nullptr;
    CarFX::ExhaustParticleSetter* Exhaust = nullptr;
    Engine::ParticleSystem* ExhaustParticles = nullptr;
    Engine::VirtualCamera* Camera = nullptr;
    CameraFX::GameCameraSetter* GameCamera = nullptr;
    CameraFX::NosCameraSetter* NosCamera = nullptr;
    CameraFX::NosPostProcessFX* NosPost = nullptr;
};

RaceEffects FindRaceEffects(Engine::Application& app);

}  // namespace Scenes
