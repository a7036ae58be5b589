/*
 * Shows the balance and its changes in the garage, and measures what a race pays. An IntRef links
 * the two sides: RacePayCounter writes the race's gain into it, and MoneyFeedback reads it on the
 * garage's first frame and sets it back to 0. Both components listen to BalanceManager's change
 * event, which carries no amount, so each works out its number from a balance it remembered
 * earlier. MakeGarageHudAssets has to run before BuildGarageHud, which copies the asset pointers
 * into the components it creates. The coins find their goal through CoinTarget, since their
 * template is made before any balance text exists.
 */
#include "Scenes/GarageHud.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScreenImage.h"
#include "Engine/UI/UiBlock.h"
#include "Engine/Services/UiParticleEmitter.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/ReferenceValue/ValueSetter.h"
#include "Vostrel/Scripts/UI/FlyingIcons.h"
#include "Vostrel/Scripts/UI/FlyingUiIcon.h"
#include "Vostrel/Scripts/Utilities/MoneyFormat.h"
#include "Vostrel/Scripts/Utilities/ScreenEffects.h"

namespace Scenes {
namespace {

using Engine::SceneObject;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::ReferenceValue::IntRef;
using Vostrel::Scripts::UI::FloatingTextSpawner;
using Vostrel::Scripts::UI::FlyingUiIcon;
using Vostrel::Scripts::Utilities::MoneyFormat;

const Engine::Color MONEY_GOLD{1.0f, 0.82f, 0.2f, 1.0f};
// Light, to read on the sky it rises through.
const Engine::Color PRICE_RED{1.0f, 0.7f, 0.66f, 1.0f};

// Follows the balance: a fall (a purchase) floats its amount up over the buy
// button; before the first frame, the last race's earnings float over the
// balance and fly to it as coins.
class MoneyFeedback : public Engine::Component {
public:
    Engine::Handle<FloatingTextSpawner> PriceFloat;
    Engine::Handle<FloatingTextSpawner> EarningsFloat;
    Engine::Handle<IntRef> Earned;
    Engine::Handle<Engine::Template> Coins;
    Engine::Handle<Engine::Transform> CoinSource;

protected:
    void OnCreate() override {
        // Remembered before subscribing: with the initial 0 as base, a purchase from 500 to 380
        // would look like a rise and float no price.
        _balance = BalanceManager::CurrentBalance();
        BalanceManager::OnBalanceChange().Add(this, &MoneyFeedback::OnBalanceChanged);
    }
    // The event is reached through a static call and is not part of this scene, so an entry left
    // in it would point to a destroyed component.
    void OnDestroyed() override { BalanceManager::OnBalanceChange().Remove(this, &MoneyFeedback::OnBalanceChanged); }

    void OnFirstFrame() override {
        // Read again, so that a balance set since creation without a notification becomes the base
        // and does not appear later as a price.
        _balance = BalanceManager::CurrentBalance();
        IntRef* earned = Earned.Get();
        if (!earned || earned->Value() <= 0) return;
        const int amount = earned->Value();
        // Cleared once the amount is copied, so that the next garage opening does not show the
        // same earnings again.
        earned->SetValue(0);
        if (FloatingTextSpawner* f = EarningsFloat.Get()) f->Spawn("+" + MoneyFormat::DefaultWithoutIcon(amount));
        Engine::Template* coins = Coins.Get();
        Engine::Transform* source = CoinSource.Get();
        if (coins && source) {
            // One coin per 50 earned, rounded down and held between 3 and MAX_FLYING_COINS: 40
            // gives 3, 500 gives 10, 5000 gives 20.
            Vostrel::Scripts::UI::FlyingIcons::Spawn(std::clamp(amount / 50, 3, MAX_FLYING_COINS), *coins, source);
        }
    }

private:
    // Gets the price as the drop from the remembered balance: 500 to 380 floats "-120". A rise
    // floats nothing here.
    void OnBalanceChanged(bool /*willAnimate*/) {
        const int now = BalanceManager::CurrentBalance();
        const int before = _balance;
        // Stored before the early return, so rises move the base too. For 100, 300, 250 the last
        // step floats 50; with the base still at 100 it would pass for a rise.
        _balance = now;
        if (now >= before) return;
        if (FloatingTextSpawner* f = PriceFloat.Get()) f->Spawn("-" + MoneyFormat::DefaultWithoutIcon(before - now));
    }

    int _balance = 0;
};

// What the race pays: the rise of the balance since the race's first frame.
class RacePayCounter : public Engine::Component {
public:
    Engine::Handle<IntRef> Paid;

protected:
    void OnFirstFrame() override {
        _start = BalanceManager::CurrentBalance();
        _counting = true;
        BalanceManager::OnBalanceChange().Add(this, &RacePayCounter::OnBalanceChanged);
        // Written at once, so a race that pays nothing leaves 0 and not an older amount.
        Write();
    }
    void OnDestroyed() override {
        if (_counting) BalanceManager::OnBalanceChange().Remove(this, &RacePayCounter::OnBalanceChanged);
    }

private:
    void OnBalanceChanged(bool /*willAnimate*/) { Write(); }
    // Recomputes the whole gain from the start instead of adding up steps. From a start of 1000, a
    // balance of 1150 gives 150, a drop to 950 gives 0, and a return to 1020 gives 20.
    void Write() {
        IntRef* paid = Paid.Get();
        if (!paid) return;
        // Widened before subtracting, so the difference cannot overflow an int; the clamp then
        // makes the cast back lossless.
        const long long rise = static_cast<long long>(BalanceManager::CurrentBalance()) - _start;
        const int value = static_cast<int>(std::clamp(rise, 0LL, static_cast<long long>(INT_MAX)));
        if (paid->Value() != value) paid->SetValue(value);
    }

    long long _start = 0;
    // True once the listener has been added, so a counter destroyed before its first frame removes
    // nothing.
    bool _counting = false;
};

// Both spawners share one text template, whose colour is gold, so the colour is given per spawner.
// The object's name matters: FindGarageHud tells the spawners apart by it.
FloatingTextSpawner* Spawner(Engine::Scene& s, SceneObject* parent, const std::string& name, Engine::Vector2 at,
                             const GarageHudAssets& a, Engine::Color color) {
    SceneObject* o = s.CreateObject(name, parent);
    o->GetTransform().SetPosition({at.x, at.y, 0.0f});
    auto* spawner = o->AddComponent<FloatingTextSpawner>();
    spawner->TextTemplate = a.MoneyFloat;
    spawner->CustomColor = true;
    spawner->Color = color;
    return spawner;
}

}  // namespace

GarageHudAssets MakeGarageHudAssets(Engine::Application& app) {
    Engine::AssetRegistry& assets = app.Assets();
    GarageHudAssets a;
    a.MoneyFloat = assets.Create<Engine::FloatingNumberTemplate>("MoneyFloat");
    a.MoneyFloat->TextColor = MONEY_GOLD;
    a.MoneyFloat->Lifetime = 1.2f;
    a.MoneyFloat->Rise = {0.0f, 160.0f, 0.0f};
    a.MoneyFloat->RealTime = true;
    a.CoinTarget = assets.Create<Vostrel::Scripts::ReferenceValue::TransformRef>("CoinTarget");
    a.RacePaid = assets.Create<IntRef>("MoneyPaidByTheRace");
    // The build function runs after this one has returned, so it captures the pointer and not the
    // local struct.
    Vostrel::Scripts::ReferenceValue::TransformRef* target = a.CoinTarget;
    Engine::Template* coins = assets.Create<Engine::Template>("FlyingCoins");
    // The template is created first and given its build function afterwards, because the function
    // needs the template's own pointer for IconTemplate.
    coins->Build = [target, coins](Engine::Scene& s) {
        SceneObject* o = s.CreateObject("FlyingCoins");
        auto* rect = o->AddComponent<Engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        auto* emitter = o->AddComponent<Engine::UiParticleEmitter>();
        auto* icon = o->AddComponent<FlyingUiIcon>();
        icon->FlyTarget = target;
        icon->IconParticles = emitter;
        icon->IconTemplate = coins;
        // The emitter's end is what calls Despawn; nothing else in this template does.
        emitter->OnFinished.Add(icon, &FlyingUiIcon::Despawn);
        return o;
    };
    a.Coins = coins;
    return a;
}

void BuildGarageHud(Engine::Scene& s, SceneObject* root, const GarageHudAssets& a, Engine::Vector2 buyButtonCentre,
                    IntRef* earned) {
    // The overlay the coins fly on.
    SceneObject* overlay = s.CreateObject("ScreenEffects", root);
    auto* effects = overlay->AddComponent<Vostrel::Scripts::Utilities::ScreenEffects>();
    auto* image = overlay->AddComponent<Engine::ScreenImage>();
    // Without this the overlay could take the clicks meant for the buttons.
    image->SetBlocksPointer(false);
    image->SetColor({1.0f, 1.0f, 1.0f, 0.0f});  // clear until a flash or a fade
    effects->ScreenEffectImage = image;

    SceneObject* balance = s.CreateObject("Balance", root);
    auto* block = balance->AddComponent<Engine::TextBlock>();
    block->SetSize(Engine::Length3::Fixed(400.0f, 120.0f));
    block->SetAlignment({Engine::HorizontalAlignment::Right, Engine::VerticalAlignment::Top});
    block->SetPosition(Engine::Length3::Fixed(-40.0f, -40.0f));
    block->SetColor(MONEY_GOLD);
    auto* money = balance->AddComponent<Vostrel::Scripts::UI::MoneyText>();
    money->Text = block;
    auto* targetSetter = balance->AddComponent<Vostrel::Scripts::ReferenceValue::ValueSetter>();
    targetSetter->Reference = a.CoinTarget;
    targetSetter->TransformValue = &balance->GetTransform();

    const Engine::Vector2 screen{static_cast<float>(Engine::Screen::DEFAULT_WIDTH), static_cast<float>(Engine::Screen::DEFAULT_HEIGHT)};
    SceneObject* centre = s.CreateObject("CoinSource", root);
    centre->GetTransform().SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});

    // The handles are filled after AddComponent returns; OnCreate does not use them, and
    // OnFirstFrame checks each for null, so `earned` may be left out.
    auto* feedback = s.CreateObject("MoneyFeedback")->AddComponent<MoneyFeedback>();
    feedback->PriceFloat = Spawner(s, root, "PriceFloat", buyButtonCentre, a, PRICE_RED);
    // 240 is the balance block's margin of 40 plus half its width of 400, so the text is centred
    // on the block. 220 starts it 60 below the block's lower edge (40 + 120), and its rise of 160
    // carries it over the balance.
    feedback->EarningsFloat =
        Spawner(s, root, "EarningsFloat", {screen.x - 240.0f, screen.y - 220.0f}, a, MONEY_GOLD);
    feedback->Earned = earned;
    feedback->Coins = a.Coins;
    feedback->CoinSource = &centre->GetTransform();
}

void AddRacePayCounter(Engine::Scene& s, IntRef* paid) {
    s.CreateObject("RacePayCounter")->AddComponent<RacePayCounter>()->Paid = paid;
}

// Parts that are not loaded stay null. The names compared here must match those given in
// BuildGarageHud.
GarageHud FindGarageHud(Engine::Application& app) {
    GarageHud h;
    h.Balance = app.FindFirst<Vostrel::Scripts::UI::MoneyText>();
    h.BalanceText = h.Balance ? h.Balance->Text.Get() : nullptr;
    for (auto* f : app.FindAll<FloatingTextSpawner>()) {
        if (f->Object().Name() == "PriceFloat") h.PriceFloat = f;
        if (f->Object().Name() == "EarningsFloat") h.EarningsFloat = f;
    }
    return h;
}

}  // namespace Scenes
