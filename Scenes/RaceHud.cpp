#include "Scenes/RaceHud.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/UiRoot.h"
#include "Scripts/QuickTimeEvents/QteProcess.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

namespace Scenes {

using Engine::SceneObject;

// The badge callbacks keep a pointer to this object, so it must stay at its address and outlive
// the badges. A copy would not receive their calls: they would still go to the original.
RaceHudAssets::RaceHudAssets(Engine::Application& app) {
    auto& a = app.Assets();
    LevelStarted = a.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("LevelStarted");
    CountDownClip = a.Create<Engine::AudioClip>("CountDown", 4.0f);
    Car = a.Create<CustomRefValue::CarControllerRef>("PlayerCar");
    Multiplier = a.Create<Vostrel::Scripts::ReferenceValue::FloatRef>("CarGaugeSpeedMultiplier");
    Stats = a.Create<CarSystem::CarStatsSo>("CarStats");
    IsTutorialActive = a.Create<Vostrel::Scripts::ReferenceValue::BoolRef>("IsTutorialActive");
    // Colours run from black at 0 to white at 1; the single alpha key of 1 keeps the text opaque
    // throughout.
    CountColors.SetKeys({{Engine::Color::Black(), 0.0f}, {Engine::Color::White(), 1.0f}}, {{1.0f, 0.0f}});
    Badge = a.Create<Engine::Template>("QteBadge", [this](Engine::Scene& s) {
        SceneObject* badge = s.CreateObject("QteBadge");
        badge->AddComponent<Engine::ImageBlock>()->SetSize(Engine::Length3::Fixed(200, 100));
        SceneObject* fill = s.CreateObject("Fill", badge);
        auto* fillBlock = fill->AddComponent<Engine::ImageBlock>();
        auto* bar = badge->AddComponent<Vostrel::Scripts::UI::VostrelProgressBar>();
        bar->Fill = fillBlock;
        auto* process = badge->AddComponent<QuickTimeEvents::QteProcess>();
        process->ProgressBar = bar;
        // Read when the template function runs, so a change to BadgeDuration affects badges built
        // after it, not those already made.
        process->ProcessDuration = BadgeDuration;
        process->OnProcessEndAction.AddStatic([this] { Calls.push_back("BadgeEnd"); });
        return badge;
    });
}

// Replaces the whole velocity, so sideways and vertical motion are cleared too. It needs a scene
// built with WithCar; otherwise CarBody is null.
void RaceHud::SetCarSpeed(float speed) const { CarBody->SetVelocity({0.0f, 0.0f, speed}); }

// Takes the spawner's direct children without checking what they are, so nothing but badges should
// be placed below it. The list is a snapshot: ask again after badges come or go.
std::vector<SceneObject*> RaceHud::Badges() const {
    std::vector<SceneObject*> badges;
    for (Engine::Transform* child : BadgeSpawner->GetTransform().Children()) badges.push_back(&child->Object());
    return badges;
}

Engine::SceneBuilder RaceHudScene(RaceHudAssets& assets, RaceHud& hud, RaceHudOptions o) {
    // The options are copied, but the assets and the hud are held by reference and must outlive
    // the builder, and the assets also the callbacks it registers.
    return [&assets, &hud, o](Engine::Scene& s) {
        // Clears pointers left from an earlier load, so parts whose option is off read as null
        // instead of pointing into the old scene.
        hud = RaceHud{};
        Engine::Screen::SetSize(1242, 2688);
        SceneObject* root = s.CreateObject("Hud");
        root->AddComponent<Engine::UiRoot>();

        // With the car off, the shared car reference is not touched here and keeps the value it
        // had.
        if (o.WithCar) {
            assets.Stats->BaseStats = CarSystem::CarStat(o.TopSpeed, 0.0f, 1.0f);
            SceneObject* carObject = s.CreateObject("Car");
            hud.CarBody = carObject->AddComponent<Engine::RigidBody>();
            // The scene has no ground, so gravity would add a falling speed to the one the tests
            // set.
            hud.CarBody->SetUseGravity(false);
            hud.Car = carObject->AddComponent<CarSystem::CarController>();
            hud.Car->CarStat = assets.Stats;
            hud.Car->Body = hud.CarBody;
            hud.Car->StartVelocityPercentage = o.StartFraction;
            hud.Car->MaxCarSpeed = 1e6f;
            // The speedometer finds the car through the asset, as a value setter would fill it.
            assets.Car->SetValue(hud.Car);
        }
        // Set even when WithMultiplier is off; that option only decides whether the gauge is given
        // the asset.
        assets.Multiplier->SetValue(o.SpeedMultiplier);

        if (o.WithCountDown) {
            SceneObject* textObject = s.CreateObject("CountDownText", root);
            textObject->SetActive(false);
            hud.CountDownText = textObject->AddComponent<Engine::TextBlock>();
            // The writer gets an object of its own outside the text's, which starts inactive, so
            // the text's state does not govern the writer.
            SceneObject* writerObject = s.CreateObject("RaceStart");
            hud.CountDown = writerObject->AddComponent<Utilities::RaceStartCountDownWriter>();
            if (o.WithCountDownText) hud.CountDown->CountDownText = hud.CountDownText;
            hud.CountDown->TargetTime = o.TargetTime;
            hud.CountDown->TextColor = assets.CountColors;
            hud.CountDown->CountDownClip = assets.CountDownClip;
            // When this is off the writer has no event to raise, though the listener below is
            // still connected to the asset and records a raise from elsewhere.
            if (o.WithLevelStarted) hud.CountDown->LevelStarted = assets.LevelStarted;
            hud.CountDown->OnCountDownComplete.AddStatic([&assets] { assets.Calls.push_back("CountDownComplete"); });

            auto* listener = s.CreateObject("StartRunOnLevelStarted")
                                 ->AddComponent<Vostrel::Scripts::ScriptableEvent::GameEventListener>();
            listener->Event = assets.LevelStarted;
            // A handle rather than a raw pointer, so the response can tell that the text is gone
            // and record "?" instead. Otherwise it stores the words shown at the moment of the
            // event: with "GO!" on display the entry is "LevelStarted while showing GO!".
            const Engine::Handle<Engine::TextBlock> text = hud.CountDownText;
            listener->Response.AddStatic([&assets, text] {
                assets.Calls.push_back("LevelStarted while showing " + (text ? text->Text() : std::string("?")));
            });
        }

        if (o.WithGauge) {
            SceneObject* gauge = s.CreateObject("Speedometer", root);
            gauge->AddComponent<Engine::ImageBlock>()->SetSize(Engine::Length3::Fixed(400, 400));
            hud.Needle = &s.CreateObject("Needle", gauge)->GetTransform();
            hud.Limiter = s.CreateObject("Limiter", gauge)->AddComponent<Engine::ImageBlock>();
            hud.Limiter->SetRadialFillEnabled(true);
            hud.SpeedText = s.CreateObject("SpeedText", gauge)->AddComponent<Engine::TextBlock>();
            hud.Gauge = gauge->AddComponent<CarSystem::CarGaugeUI>();
            hud.Gauge->Player = assets.Car;
            hud.Gauge->NeedleTransform = hud.Needle;
            hud.Gauge->Limiter = hud.Limiter;
            hud.Gauge->SpeedTextMesh = hud.SpeedText;
            hud.Gauge->LerpingSpeed = o.LerpingSpeed;
            if (o.WithMultiplier) hud.Gauge->CarGaugeSpeedMultiplier = assets.Multiplier;
        }

        if (o.WithTutorial) {
            SceneObject* tutorial = s.CreateObject("RaceTutorial", root);
            hud.Tutorial = tutorial->AddComponent<Tutorial::RaceSceneTutorial>();
            hud.Tutorial->IsTutorialActive = assets.IsTutorialActive;
            hud.TutorialStep = s.CreateObject("SwipeHint", tutorial);
            hud.TutorialStep->AddComponent<Engine::TextBlock>("Swipe to steer");
        }

        // The badge area has no option of its own, so BadgeSpawner is set on each load and
        // Badges() works whatever else is switched off.
        SceneObject* area = s.CreateObject("QteArea", root);
        auto* areaBlock = area->AddComponent<Engine::ImageBlock>();
        areaBlock->SetSize(Engine::Length3::Fixed(1000, 1200));
        hud.BadgeSpawner = area->AddComponent<QuickTimeEvents::QteBadgeSpawner>();
        hud.BadgeSpawner->BadgeTemplate = assets.Badge;
    };
}

}  // namespace Scenes
