#pragma once
// The garage's money on screen: the balance in the top-right corner, a
// floating "-price" over the buy button when a purchase is paid, and, when
// the garage opens with money earned in the race just run, a "+amount" over
// the balance and a burst of coins flying from the middle of the screen to it
// (the earnings are then taken as shown: the asset goes back to 0).
//
// Layout on the portrait reference screen (screen pixels, origin bottom
// left): the balance text is a 400 x 120 block whose top-right corner sits
// 40 pixels in from the screen's top-right corner; the coins come out of the
// screen's centre.
#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Services/FloatingNumberTemplate.h"
#include "Engine/UI/TextBlock.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/UI/FloatingTextSpawner.h"
#include "Vostrel/Scripts/UI/MoneyText.h"

namespace Scenes {

inline constexpr int MAX_FLYING_COINS = 20;

struct GarageHudAssets {
    Engine::FloatingNumberTemplate* MoneyFloat = nullptr;
    Engine::Template* Coins = nullptr;
    // Where the coins fly: the balance text (filled by the garage's value setter).
    Vostrel::Scripts::ReferenceValue::TransformRef* CoinTarget = nullptr;
    // What the last race paid into the balance (AddRacePayCounter counts it).
    Vostrel::Scripts::ReferenceValue::IntRef* RacePaid = nullptr;
};

// Make them again after every application start.
GarageHudAssets MakeGarageHudAssets(Engine::Application& app);

// Builds the HUD under the UI root `root`. `buyButtonCentre` is where the
// price floats up; `earned` (may be null) holds the last race's earnings.
void BuildGarageHud(Engine::Scene& s, Engine::SceneObject* root, const GarageHudAssets& assets,
                    Engine::Vector2 buyButtonCentre, Vostrel::Scripts::ReferenceValue::IntRef* earned);

// Counts, in a race scene being built, what the race pays into the balance:
// from the race's first frame `paid` holds how far the balance has risen
// since then (never below 0), every pick-up, thrown coin and reward alike.
// The garage's HUD shows it as the race's earnings.
void AddRacePayCounter(Engine::Scene& s, Vostrel::Scripts::ReferenceValue::IntRef* paid);

// The parts of a loaded HUD.
struct GarageHud {
    Vostrel::Scripts::UI::MoneyText* Balance = nullptr;
    Engine::TextBlock* BalanceText = nullptr;
    Vostrel::Scripts::UI::FloatingTextSpawner* PriceFloat = nullptr;
    Vostrel::Scripts::UI::FloatingTextSpawner* EarningsFloat = nullptr;
};

GarageHud FindGarageHud(Engine::Application& app);

}  // namespace Scenes
