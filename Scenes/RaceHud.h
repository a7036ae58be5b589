#pragma once
// The race screen's HUD on its own: the count-down text, the speedometer (the
// race's own, see BuildSpeedometer), the race tutorial and a quick-time badge
// area, with a stand-in car whose speed the tests set on its body (the car is never switched on, so nothing else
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
    Engine::ImageBlock* Dial = nullptr;
    Engine::ImageBlock* Arc = nullptr;
    Engine::ImageBlock* NeedleBlock = nullptr;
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

// The race's speedometer: a round dial whose needle turns about the dial's
// centre from 0 at the left through the top to 200 at the right, the speed
// text in the dial's lower half where the needle never passes, and a red arc
// from 0 up to the highest target speed so far: the limiter's fill covers the
// arc beyond it in the dial's grey.
struct Speedometer {
    CarSystem::CarGaugeUI* Gauge = nullptr;
    Engine::ImageBlock* Dial = nullptr;
    Engine::ImageBlock* Arc = nullptr;
    Engine::ImageBlock* Limiter = nullptr;
    Engine::ImageBlock* Needle = nullptr;
    Engine::TextBlock* SpeedText = nullptr;
};

struct SpeedometerLook {
    static constexpr float LIMITER_START = -105.0f;  // the limiter's fill runs anticlockwise from the top end
    float Size = 360.0f;                             // reference pixels
    Engine::Color DialColor{0.08f, 0.1f, 0.16f, 1.0f};
    Engine::Color ArcColor{0.95f, 0.25f, 0.15f, 1.0f};
    Engine::Color LimiterColor{0.3f, 0.33f, 0.4f, 1.0f};
    Engine::Color NeedleColor{1.0f, 0.95f, 0.8f, 1.0f};
    Engine::Color TextColor = Engine::Color::White();
    float FontSize = 56.0f;
};

// Builds the speedometer as a block of `look.Size` below `parent` (the caller
// places and sizes the dial further); its gauge is left unwired.
Speedometer BuildSpeedometer(Engine::Scene& s, Engine::SceneObject* parent, const SpeedometerLook& look = {});

}  // namespace Scenes
