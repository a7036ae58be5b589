#pragma once
// How the garage's buttons and switches show their state:
//   - a settings switch carries an animator whose "IsOn" the switch sets; its
//     look reads it after every frame and shows a track with a knob, green
//     with the knob on the right and "ON" when on, grey with the knob on the
//     left and "OFF" when off;
//   - the buy button's face is gold while the balance can pay the price and
//     grey while it cannot (the buyer's can-afford lists);
//   - the race button's face is green while it can be pressed and grey while
//     it cannot (over the button's own half-brightness tint).
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Animator.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Vostrel/Scripts/UI/Buyer.h"
#include "Vostrel/Scripts/UI/VostrelButton.h"

namespace Scenes {

inline constexpr Engine::Color SWITCH_ON_TRACK{0.25f, 0.72f, 0.32f, 1.0f};
inline constexpr Engine::Color SWITCH_OFF_TRACK{0.42f, 0.44f, 0.48f, 1.0f};
inline constexpr Engine::Color SWITCH_KNOB{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color BUY_FACE_AFFORDABLE{1.0f, 0.78f, 0.2f, 1.0f};
inline constexpr Engine::Color BUY_FACE_UNAFFORDABLE{0.62f, 0.62f, 0.66f, 1.0f};
inline constexpr Engine::Color RACE_FACE_ENABLED{0.35f, 0.82f, 0.4f, 1.0f};
inline constexpr Engine::Color RACE_FACE_DISABLED{0.7f, 0.7f, 0.72f, 1.0f};

// The on/off look of a switch, driven by the animator on its object.
class SwitchLook : public Engine::Component {
public:
    Engine::Handle<Engine::Animator> Animator;
    Engine::Handle<Engine::ImageBlock> Track;
    Engine::Handle<Engine::ImageBlock> Knob;
    Engine::Handle<Engine::TextBlock> StateText;

    // -1 before the first look, else 0 (off) or 1 (on).
    int Shown() const { return _shown; }

protected:
    void OnEnable() override { Show(); }
    void OnAfterFrame() override { Show(); }

private:
    void Show();
    int _shown = -1;
};

// The face colour of a button, by whether the button can be pressed.
class ButtonStateLook : public Engine::Component {
public:
    Engine::Handle<Vostrel::Scripts::UI::VostrelButton> Button;
    Engine::Handle<Engine::ImageBlock> Face;
    Engine::Color Enabled = RACE_FACE_ENABLED;
    Engine::Color Disabled = RACE_FACE_DISABLED;

protected:
    void OnEnable() override { Show(); }
    void OnAfterFrame() override { Show(); }

private:
    void Show();
};

// Gives a switch face (a 150 x 150 block with its name label) its animator
// and its track, knob and state text; call before the toggle is brought to life.
SwitchLook* AddSwitchLook(Engine::Scene& s, Engine::SceneObject& face);
// Colours the buy button's face by the buyer's can-afford and cannot-afford lists.
void AddBuyButtonLook(Vostrel::Scripts::UI::Buyer& buyer, Engine::ImageBlock& face);
// Colours the race button's face by whether it can be pressed.
ButtonStateLook* AddRaceButtonLook(Engine::SceneObject& on, Vostrel::Scripts::UI::VostrelButton* button,
                                   Engine::ImageBlock* face);

}  // namespace Scenes
