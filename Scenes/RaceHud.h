#pragma once
// The race screen's HUD on its own: the count-down text, the speedometer, the
// race tutorial and a quick-time badge area, with a stand-in car whose speed
// the tests set on its body (the car is never switched on, so nothing else
// changes it). Each response list and event records what it was asked, in
// order, into `Calls`.
#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Gradient.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Scripts/CarSystem/CarController.h"
#include "Scripts/CarSystem/CarGaugeUI.h"
#include "Scripts/CarSystem/CarStatsSo.h"
#include "Scripts/CustomRefValues/CarControllerRef.h"
#include "Scripts/QuickTimeEvents/QteBadgeSpawner.h"
#include "Scripts/Tutorial/RaceSceneTutorial.h"
#include "Scripts/Utilities/RaceStartCountDownWriter.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace Scenes {

struct RaceHudOptions {
    int TargetTime = 3;
    bool WithCountDown = true;
    bool WithCountDownText = true;
    bool WithLevelStarted = true;
    bool WithMultiplier = true;
    bool WithGauge = true;
    bool WithCar = true;
    bool WithTutorial = true;
    float LerpingSpeed = 1;
    float SpeedMultiplier = 1;
    // The car's top speed, and its first target speed as a fraction of it.
    float TopSpeed = 100;
    float StartFraction = 1;
};

// Created once per application, before the scene is loaded.
struct RaceHudAssets {
    explicit RaceHudAssets(Engine::Application& app);

    Vostrel::Scripts::ScriptableEvent::GameEvent* LevelStarted = nullptr;
    Engine::AudioClip* CountDownClip = nullptr;
    CustomRefValue::CarControllerRef* Car = nullptr;
    Vostrel::Scripts::ReferenceValue::FloatRef* Multiplier = nullptr;
    CarSystem::CarStatsSo* Stats = nullptr;
    Vostrel::Scripts::ReferenceValue::BoolRef* IsTutorialActive = nullptr;
    Engine::Template* Badge = nullptr;
    // Read by every copy of the badge.
    float BadgeDuration = 2;
    // Black at the first count, white at "GO!".
    Engine::Gradient CountColors;
    std::vector<std::string> Calls;
};

// The objects of one load of the scene.
struct RaceHud {
    Utilities::RaceStartCountDownWriter* CountDown = nullptr;
    Engine::TextBlock* CountDownText = nullptr;
    CarSystem::CarGaugeUI* Gauge = nullptr;
    Engine::Transform* Needle = nullptr;
    Engine::ImageBlock* Limiter = nullptr;
    Engine::TextBlock* SpeedText = nullptr;
    CarSystem::CarController* Car = nullptr;
    Engine::RigidBody* CarBody = nullptr;
    Tutorial::RaceSceneTutorial* Tutorial = nullptr;
    // A tutorial object placed below the tutorial's own.
    Engine::SceneObject* TutorialStep = nullptr;
    QuickTimeEvents::QteBadgeSpawner* BadgeSpawner = nullptr;

    // The car's forward speed.
    void SetCarSpeed(float speed) const;
    // The badges below the spawner, in order.
    std::vector<Engine::SceneObject*> Badges() const;
};

// Builds the scene into `hud` (filled when the scene is composed).
Engine::SceneBuilder RaceHudScene(RaceHudAssets& assets, RaceHud& hud, RaceHudOptions options = {});

}  // namespace Scenes
