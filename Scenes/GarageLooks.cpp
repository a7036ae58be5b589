/*
 * Paints the garage's switches and buttons from state that other objects own. SwitchLook and
 * ButtonStateLook poll that state when enabled and after each frame, while the buy button's face
 * is recoloured by callbacks from the buyer. The Add functions create the components and fill
 * their handles, and the two Show methods do the painting.
 */
#include "Scenes/GarageLooks.h"

#include "Engine/UI/Length.h"

namespace Scenes {
namespace {

using Engine::HorizontalAlignment;
using Engine::Length3;
using Engine::VerticalAlignment;

constexpr float TRACK_WIDTH = 116.0f;
constexpr float TRACK_HEIGHT = 48.0f;
constexpr float KNOB_INSET = 4.0f;

// The parameter is looked up by name on the first call and the id kept for later frames.
int IsOnId() {
    static const int id = Engine::Animator::ParameterId("IsOn");
    return id;
}

}  // namespace

// A missing animator counts as off. The initial -1 matches neither state, so the first call
// paints; later calls return early until the state flips.
void SwitchLook::Show() {
    const Engine::Animator* animator = Animator.Get();
    const int on = animator && animator->GetBool(IsOnId()) ? 1 : 0;
    if (on == _shown) return;
    _shown = on;
    if (Engine::ImageBlock* track = Track.Get()) track->SetColor(on ? SWITCH_ON_TRACK : SWITCH_OFF_TRACK);
    if (Engine::ImageBlock* knob = Knob.Get()) {
        knob->SetAlignment({on ? HorizontalAlignment::Right : HorizontalAlignment::Left, VerticalAlignment::Center});
        // Offsets count from the aligned edge, so the inset changes sign with the side: -4 on the
        // right, 4 on the left.
        knob->SetPosition(Length3::Fixed(on ? -KNOB_INSET : KNOB_INSET, 0.0f));
    }
    if (Engine::TextBlock* text = StateText.Get()) {
        text->SetText(on ? "ON" : "OFF");
        // On the half of the track the knob leaves free.
        text->SetAlignment({on ? HorizontalAlignment::Left : HorizontalAlignment::Right, VerticalAlignment::Center});
    }
}

// Sets the colour on each call without remembering the last one, so a change to Enabled or
// Disabled shows after the next frame.
void ButtonStateLook::Show() {
    const Vostrel::Scripts::UI::VostrelButton* button = Button.Get();
    Engine::ImageBlock* face = Face.Get();
    if (!button || !face) return;
    face->SetColor(button->Interactable ? Enabled : Disabled);
}

SwitchLook* AddSwitchLook(Engine::Scene& s, Engine::SceneObject& face) {
    auto* animator = face.AddComponent<Engine::Animator>();
    // The name on the upper half, the track on the lower half.
    if (auto* name = face.GetComponentInChildren<Engine::TextBlock>()) {
        // The label is looked up before the state text is created, so the search cannot return
        // that text instead.
        name->SetSize(Length3::Percent(100, 50));
        name->SetAlignment({HorizontalAlignment::Center, VerticalAlignment::Top});
    }
    Engine::SceneObject* trackObject = s.CreateObject(face.Name() + "Track", &face);
    auto* track = trackObject->AddComponent<Engine::ImageBlock>();
    track->SetSize(Length3::Fixed(TRACK_WIDTH, TRACK_HEIGHT));
    track->SetAlignment({HorizontalAlignment::Center, VerticalAlignment::Bottom});
    track->SetPosition(Length3::Fixed(0.0f, 18.0f));
    auto* knob = s.CreateObject(face.Name() + "Knob", trackObject)->AddComponent<Engine::ImageBlock>();
    // 48 less an inset of 4 above and below leaves a knob of 40.
    const float knobSide = TRACK_HEIGHT - KNOB_INSET * 2.0f;
    knob->SetSize(Length3::Fixed(knobSide, knobSide));
    knob->SetColor(SWITCH_KNOB);
    auto* state = s.CreateObject(face.Name() + "State", trackObject)->AddComponent<Engine::TextBlock>();
    // What the knob and its insets leave free: 116 - 40 - 8 = 68.
    state->SetSize(Length3::Fixed(TRACK_WIDTH - knobSide - KNOB_INSET * 2.0f, TRACK_HEIGHT));
    state->SetFontSize(24.0f);
    state->SetColor(Engine::Color::White());
    state->SetPosition(Length3::Fixed(0.0f, 0.0f));
    auto* look = face.AddComponent<SwitchLook>();
    look->Animator = animator;
    look->Track = track;
    look->Knob = knob;
    look->StateText = state;
    return look;
}

// The face keeps its present colour until the buyer first runs one of the two lists.
void AddBuyButtonLook(Vostrel::Scripts::UI::Buyer& buyer, Engine::ImageBlock& face) {
    buyer.OnCanAfford.Add<Engine::ImageBlock>(
        &face, [](Engine::ImageBlock& f) { f.SetColor(BUY_FACE_AFFORDABLE); }, "Show affordable");
    buyer.OnCannotAfford.Add<Engine::ImageBlock>(
        &face, [](Engine::ImageBlock& f) { f.SetColor(BUY_FACE_UNAFFORDABLE); }, "Show unaffordable");
}

// The look may sit on another object than the face. With a null button or face it paints nothing.
ButtonStateLook* AddRaceButtonLook(Engine::SceneObject& on, Vostrel::Scripts::UI::VostrelButton* button,
                                   Engine::ImageBlock* face) {
    auto* look = on.AddComponent<ButtonStateLook>();
    look->Button = button;
    look->Face = face;
    return look;
}

}  // namespace Scenes
