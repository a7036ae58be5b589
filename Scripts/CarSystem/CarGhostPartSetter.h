#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Render/MeshRenderer.h"
#include "Scripts/CarSystem/ModelActivator.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

namespace CarSystem {

// Places ghost wheels and a ghost engine on the displayed car, where the
// wheels and the engine of the shown body go, and shows them while the wheel
// or engine slot is empty (its level 0 or below).
//
// A car built otherwise than ModelActivator describes (no body model shown,
// activators, models or wheels missing) gets the ghosts it can place, and
// each gap is logged as an error; missing ghost renderers are logged and skipped.
class CarGhostPartSetter : public Engine::Component {
public:
    static constexpr const char* NO_BODY_ACTIVATOR_ERROR = "Ghost parts not placed: the car has no body activator";
    static constexpr const char* NO_BODY_MODEL_ERROR = "Ghost parts not placed: the car shows no body model";
    static constexpr const char* NO_WHEEL_SET_ACTIVATOR_ERROR =
        "Ghost wheels not placed: the body model has no wheel set activator";
    static constexpr const char* NO_ENGINE_ACTIVATOR_ERROR =
        "Ghost engine not placed: the body model has no engine activator";
    static constexpr const char* NO_WHEEL_SET_MODEL_ERROR = "Ghost wheels not placed: the wheel set has no model";
    static constexpr const char* TOO_FEW_WHEELS_ERROR =
        "Ghost wheels not all placed: the wheel set model has fewer wheels than there are ghost wheels";
    static constexpr const char* NO_ENGINE_MODEL_ERROR = "Ghost engine not placed: the engine has no model";
    static constexpr const char* NO_GHOST_WHEEL_ERROR = "Ghost wheel has no renderer";
    static constexpr const char* NO_GHOST_ENGINE_ERROR = "Ghost engine has no renderer";
    static constexpr const char* NO_LEVEL_VALUE_ERROR = "Ghost parts have no level value for their slot";

    // Level of the body slot.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> BodyIndex;
    // The body activator of the displayed car.
    Engine::Handle<ModelActivator> VisualCarModelActivator;
    // The ghost wheels, in wheel order (front pair first).
    std::vector<Engine::Handle<Engine::MeshRenderer>> GhostWheels;
    Engine::Handle<Engine::MeshRenderer> GhostEngine;
    // Level of the engine slot.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> EngineIndex;
    // Level of the wheel slot.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> WheelIndex;

    // Places the ghosts on the shown body, then refreshes both visibilities.
    void OnBodyIndexChanged();
    // The ghost engine is shown exactly while EngineIndex is 0 or below.
    void OnEngineIndexChanged();
    // Every ghost wheel is shown exactly while WheelIndex is 0 or below.
    void OnWheelIndexChanged();

protected:
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    Engine::Routine StartAfterFirstFrame();
    void PlaceWheels(const std::vector<ModelActivator*>& activators);
    void PlaceEngine(const std::vector<ModelActivator*>& activators);

    bool _subscribed = false;
};

}  // namespace CarSystem
