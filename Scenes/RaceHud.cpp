/*
 * Builds a race HUD scene from switchable parts: a bare car, a count-down, a speedometer, a swipe
 * hint and an area for quick-time badges. RaceHudAssets supplies the assets and collects a log of
 * callbacks in Calls, while RaceHud receives pointers to what was built. RaceHudScene ties the two
 * together when its builder runs, so RaceHud's methods are of use after that. BuildSpeedometer
 * stands apart from this and can put the gauge under any parent.
 */
#include "Scenes/RaceHud.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/UiRoot.h"
#include "Scripts/QuickTimeEvents/QteProcess.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

namespace Scenes {

using Engine::SceneObject;

// The badge template's lambda keeps this pointer, so the object must stay at its address for as
// long as badges can be built or finish: a copy or a move would leave the lambda with the old one.
RaceHudAssets::RaceHudAssets(Engine::Application& app) {
    auto& a = app.Assets();
    LevelStarted = a.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("LevelStarted");
    CountDownClip = a.Create<Engine::AudioClip>("CountDown", 4.0f);
    Car = a.Create<CustomRefValue::CarControllerRef>("PlayerCar");
    Multiplier = a.Create<Vostrel::Scripts::ReferenceValue::FloatRef>("CarGaugeSpeedMultiplier");
    Stats = a.Create<CarSystem::CarStatsSo>("CarStats");
    IsTutorialActive = a.Create<Vostrel::Scripts::ReferenceValue::BoolRef>("IsTutorialActive");
    // The colour runs from black at 0 to white at 1, and the single alpha key keeps it opaque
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
        // Read through this whenever the lambda runs, so the value that counts is the one
        // BadgeDuration has then.
        process->ProcessDuration = BadgeDuration;
        process->OnProcessEndAction.AddStatic([this] { Calls.push_back("BadgeEnd"); });
        return badge;
    });
}

// Needs a scene built with WithCar, otherwise CarBody is null. The whole velocity is replaced, so
// sideways and vertical motion is dropped too.
void RaceHud::SetCarSpeed(float speed) const { CarBody->SetVelocity({0.0f, 0.0f, speed}); }

// Reads the spawner's children afresh on each call, so the list is a snapshot, empty while there
// are no badges. Whatever hangs under the spawner counts as a badge.
std::vector<SceneObject*> RaceHud::Badges() const {
    std::vector<SceneObject*> badges;
    for (Engine::Transform* child : BadgeSpawner->GetTransform().Children()) badges.push_back(&child->Object());
    return badges;
}

// assets and hud are captured by reference and must outlive the builder, and assets also the
// callbacks registered in the scene. The options are copied, so later changes to the caller's have
// no effect.
Engine::SceneBuilder RaceHudScene(RaceHudAssets& assets, RaceHud& hud, RaceHudOptions o) {
    return [&assets, &hud, o](Engine::Scene& s) {
        // Clears the pointers of an earlier build, so parts that are switched off this time read
        // as null instead of pointing into an old scene.
        hud = RaceHud{};
        Engine::Screen::SetSize(1242, 2688);
        SceneObject* root = s.CreateObject("Hud");
        root->AddComponent<Engine::UiRoot>();

        if (o.WithCar) {
            // Stats is one shared asset and is written on every build with a car, so the top speed
            // of the latest build applies.
            assets.Stats->BaseStats = CarSystem::CarStat(o.TopSpeed, 0.0f, 1.0f);
            SceneObject* carObject = s.CreateObject("Car");
            hud.CarBody = carObject->AddComponent<Engine::RigidBody>();
            // This scene has no ground, so with gravity the car would fall.
            hud.CarBody->SetUseGravity(false);
            hud.Car = carObject->AddComponent<CarSystem::CarController>();
            hud.Car->CarStat = assets.Stats;
            hud.Car->Body = hud.CarBody;
            hud.Car->StartVelocityPercentage = o.StartFraction;
            // Far above the speeds a race reaches, so that this limit doesn't interfere with the
            // speed being shown.
            hud.Car->MaxCarSpeed = 1e6f;
            // The speedometer finds the car through the asset, as a value setter would fill it.
            assets.Car->SetValue(hud.Car);
        }
        // Set whether or not the gauge uses it: WithMultiplier decides further down if the gauge
        // gets the asset at all.
        assets.Multiplier->SetValue(o.SpeedMultiplier);

        if (o.WithCountDown) {
            SceneObject* textObject = s.CreateObject("CountDownText", root);
            // Starts hidden. The writer therefore sits on an object of its own, which stays active
            // while the text is not.
            textObject->SetActive(false);
            hud.CountDownText = textObject->AddComponent<Engine::TextBlock>();
            SceneObject* writerObject = s.CreateObject("RaceStart");
            hud.CountDown = writerObject->AddComponent<Utilities::RaceStartCountDownWriter>();
            // Without the option just the link is left out. The text object still exists, so it
            // can be checked that nothing touched it.
            if (o.WithCountDownText) hud.CountDown->CountDownText = hud.CountDownText;
            hud.CountDown->TargetTime = o.TargetTime;
            hud.CountDown->TextColor = assets.CountColors;
            hud.CountDown->CountDownClip = assets.CountDownClip;
            // The listener below is attached to the event either way, so its entry appears in
            // Calls only if something raises the event.
            if (o.WithLevelStarted) hud.CountDown->LevelStarted = assets.LevelStarted;
            hud.CountDown->OnCountDownComplete.AddStatic([&assets] { assets.Calls.push_back("CountDownComplete"); });

            auto* listener = s.CreateObject("StartRunOnLevelStarted")
                                 ->AddComponent<Vostrel::Scripts::ScriptableEvent::GameEventListener>();
            listener->Event = assets.LevelStarted;
            // A handle rather than a raw pointer, because the event can be raised after the text
            // is gone; the entry then ends in "?". With a text reading "1" the entry is
            // "LevelStarted while showing 1", which records the order of the two.
            const Engine::Handle<Engine::TextBlock> text = hud.CountDownText;
            listener->Response.AddStatic([&assets, text] {
                assets.Calls.push_back("LevelStarted while showing " + (text ? text->Text() : std::string("?")));
            });
        }

        if (o.WithGauge) {
            const Speedometer gauge = BuildSpeedometer(s, root);
            hud.Dial = gauge.Dial;
            hud.Arc = gauge.Arc;
            hud.NeedleBlock = gauge.Needle;
            hud.Needle = &gauge.Needle->GetTransform();
            hud.Limiter = gauge.Limiter;
            hud.SpeedText = gauge.SpeedText;
            hud.Gauge = gauge.Gauge;
            // BuildSpeedometer fills in the gauge's own parts but no source of speed, so the car
            // reference, the lerping speed and the multiplier are added here.
            hud.Gauge->Player = assets.Car;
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

        // Built with any options, so BadgeSpawner is set after every build and Badges can be
        // called.
        SceneObject* area = s.CreateObject("QteArea", root);
        auto* areaBlock = area->AddComponent<Engine::ImageBlock>();
        areaBlock->SetSize(Engine::Length3::Fixed(1000, 1200));
        areaBlock->SetColor(Engine::Color::Clear());  // only its badges show
        hud.BadgeSpawner = area->AddComponent<QuickTimeEvents::QteBadgeSpawner>();
        hud.BadgeSpawner->BadgeTemplate = assets.Badge;
    };
}

namespace {

// One shape sprite per name in the application's assets.
Engine::Sprite* ShapeSprite(const std::string& name, Engine::SpriteShape shape, float ringInner = 0.8f) {
    // An existing sprite is returned as it is, ignoring the shape and ring width passed in. A
    // different shape therefore needs a different name.
    Engine::AssetRegistry& assets = Engine::Application::Current().Assets();
    if (auto* found = assets.Find<Engine::Sprite>(name)) return found;
    auto* sprite = assets.Create<Engine::Sprite>(name);
    sprite->Shape = shape;
    sprite->RingInner = ringInner;
    return sprite;
}

// A null sprite is allowed and used for the needle. Pointer blocking is off so that the gauge
// doesn't take touches meant for what lies behind it.
Engine::ImageBlock* GaugeBlock(Engine::Scene& s, SceneObject* parent, const std::string& name, float w, float h,
                               Engine::Color color, Engine::Sprite* sprite) {
    auto* block = s.CreateObject(name, parent)->AddComponent<Engine::ImageBlock>();
    block->SetSize(Engine::Length3::Fixed(w, h));
    block->SetColor(color);
    block->SetSprite(sprite);
    block->SetBlocksPointer(false);
    return block;
}

}  // namespace

// Everything but the font size is a fraction of look.Size, so a resized gauge needs its FontSize
// adjusted separately.
Speedometer BuildSpeedometer(Engine::Scene& s, SceneObject* parent, const SpeedometerLook& look) {
    using Engine::SpriteShape;
    const float size = look.Size;
    Engine::Sprite* disc = ShapeSprite("GaugeDisc", SpriteShape::Ellipse);
    Engine::Sprite* ring = ShapeSprite("GaugeRing", SpriteShape::Ring, 0.78f);
    Speedometer g;
    g.Dial = GaugeBlock(s, parent, "Speedometer", size, size, look.DialColor, disc);
    SceneObject* dial = &g.Dial->Object();
    // The arc spans the limiter's whole sweep (its fill at a target of 0).
    const float sweep = CarSystem::CarGaugeUI::LIMITER_MIN;
    g.Arc = GaugeBlock(s, dial, "SpeedArc", size * 0.9f, size * 0.9f, look.ArcColor, ring);
    g.Arc->SetRadialFill({true, sweep, SpeedometerLook::LIMITER_START});
    // Same size, ring, sweep and start as the arc, so the full limiter covers it exactly, and a
    // shorter fill uncovers the rest.
    g.Limiter = GaugeBlock(s, dial, "Limiter", size * 0.9f, size * 0.9f, look.LimiterColor, ring);
    g.Limiter->SetRadialFill({true, sweep, SpeedometerLook::LIMITER_START});
    // The needle stands up from the dial's centre and turns about its foot.
    const float length = size * 0.4f;
    g.Needle = GaugeBlock(s, dial, "Needle", size * 0.03f, length, look.NeedleColor, nullptr);
    // Moving the block up by half its length puts its foot on the dial's centre, and the pivot at
    // the middle of its lower edge makes it turn there. With a size of 500 the needle is 200 long
    // and centred at 100, so it reaches from 0 to 200. Position and pivot must change together.
    g.Needle->SetPosition(Engine::Length3::Fixed(0.0f, length * 0.5f));
    g.Needle->SetPivot({0.5f, 0.0f});
    GaugeBlock(s, dial, "NeedleHub", size * 0.09f, size * 0.09f, look.NeedleColor, disc);
    // Below the centre: the needle's sweep stays above a line just under it.
    g.SpeedText = s.CreateObject("SpeedText", dial)->AddComponent<Engine::TextBlock>();
    g.SpeedText->SetSize(Engine::Length3::Fixed(size * 0.8f, size * 0.22f));
    // At a size of 500 the text is 110 high and centred at -135, so it takes up -190 to -80 and
    // leaves the hub, which ends at -22.5, uncovered.
    g.SpeedText->SetPosition(Engine::Length3::Fixed(0.0f, -size * 0.27f));
    g.SpeedText->SetFontSize(look.FontSize);
    g.SpeedText->SetColor(look.TextColor);
    g.SpeedText->SetBlocksPointer(false);
    // Sits on the dial object itself. Player is left unset here and is the caller's to fill in.
    g.Gauge = dial->AddComponent<CarSystem::CarGaugeUI>();
    g.Gauge->NeedleTransform = &g.Needle->GetTransform();
    g.Gauge->Limiter = g.Limiter;
    g.Gauge->SpeedTextMesh = g.SpeedText;
    return g;
}

}  // namespace Scenes
