/*
 * Moves the ghost renderers to where the displayed body's own wheels and engine stand, and
 * switches them on or off by the slot levels. A routine started in the first frame runs the three
 * handlers once and then subscribes them to the level values; OnDisable takes the subscriptions
 * back. A body change both places the ghosts and refreshes their visibility, while an engine or
 * wheel change touches visibility only.
 */
#include "Scripts/CarSystem/CarGhostPartSetter.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"

namespace CarSystem {
namespace {

using Vostrel::Scripts::ReferenceValue::IntRef;

// The slot is empty: no part level.
bool IsEmptyLevel(const IntRef& level) { return level.Value() <= 0; }

}  // namespace

void CarGhostPartSetter::OnFirstFrame() { StartRoutine(StartAfterFirstFrame()); }

Engine::Routine CarGhostPartSetter::StartAfterFirstFrame() {
    // By the end of the frame every activator has shown its first level.
    co_await Engine::WaitForEndOfFrame{};
    // The handlers are called directly before subscribing, so the ghosts match the present levels
    // without waiting for a change.
    OnBodyIndexChanged();
    OnEngineIndexChanged();
    OnWheelIndexChanged();
    if (auto* body = BodyIndex.Get()) body->OnValueChanged.Add(this, &CarGhostPartSetter::OnBodyIndexChanged);
    if (auto* engine = EngineIndex.Get()) engine->OnValueChanged.Add(this, &CarGhostPartSetter::OnEngineIndexChanged);
    if (auto* wheel = WheelIndex.Get()) wheel->OnValueChanged.Add(this, &CarGhostPartSetter::OnWheelIndexChanged);
    // One flag stands for all three subscriptions, so it is set only after the last of them.
    _subscribed = true;
}

void CarGhostPartSetter::OnDisable() {
    // Disabled before the routine got as far as subscribing: there is nothing to remove.
    if (!_subscribed) return;
    if (auto* body = BodyIndex.Get()) body->OnValueChanged.Remove(this, &CarGhostPartSetter::OnBodyIndexChanged);
    if (auto* engine = EngineIndex.Get()) engine->OnValueChanged.Remove(this, &CarGhostPartSetter::OnEngineIndexChanged);
    if (auto* wheel = WheelIndex.Get()) wheel->OnValueChanged.Remove(this, &CarGhostPartSetter::OnWheelIndexChanged);
    _subscribed = false;
}

void CarGhostPartSetter::OnBodyIndexChanged() {
    const ModelActivator* bodyActivator = VisualCarModelActivator.Get();
    const Engine::SceneObject* body = bodyActivator ? bodyActivator->GetActiveModel() : nullptr;
    if (!bodyActivator) {
        Engine::Log::Error(NO_BODY_ACTIVATOR_ERROR, this);
    } else if (!body) {
        Engine::Log::Error(NO_BODY_MODEL_ERROR, this);
    } else {
        const std::vector<ModelActivator*> activators = ModelActivator::PartActivatorsOf(*body);
        PlaceWheels(activators);
        PlaceEngine(activators);
    }
    // Runs after a failed placement too, so visibility still follows the levels while ghosts that
    // were not placed keep their old positions.
    OnEngineIndexChanged();
    OnWheelIndexChanged();
}

void CarGhostPartSetter::PlaceWheels(const std::vector<ModelActivator*>& activators) {
    // The index itself must exist, so a list whose size equals the index is already too short.
    if (activators.size() <= static_cast<std::size_t>(ModelActivator::WHEEL_SET_ACTIVATOR)) {
        Engine::Log::Error(NO_WHEEL_SET_ACTIVATOR_ERROR, this);
        return;
    }
    const Engine::SceneObject* wheelSet = activators[ModelActivator::WHEEL_SET_ACTIVATOR]->GetActiveOrFirstModel();
    if (!wheelSet) {
        Engine::Log::Error(NO_WHEEL_SET_MODEL_ERROR, this);
        return;
    }
    const Engine::Transform& wheels = wheelSet->GetTransform();
    bool tooFew = false;
    // Ghost i goes to child i of the wheel set, so both must be in the same order. With 4 ghosts
    // and 3 children, ghosts 0 to 2 are moved and ghost 3 stays where it was.
    for (std::size_t i = 0; i < GhostWheels.size(); ++i) {
        Engine::MeshRenderer* ghost = GhostWheels[i].Get();
        if (static_cast<int>(i) >= wheels.ChildCount()) {
            tooFew = true;
            break;
        }
        if (ghost) ghost->GetTransform().SetPosition(wheels.GetChild(static_cast<int>(i))->Position());
    }
    if (tooFew) Engine::Log::Error(TOO_FEW_WHEELS_ERROR, this);
}

void CarGhostPartSetter::PlaceEngine(const std::vector<ModelActivator*>& activators) {
    if (activators.size() <= static_cast<std::size_t>(ModelActivator::ENGINE_ACTIVATOR)) {
        Engine::Log::Error(NO_ENGINE_ACTIVATOR_ERROR, this);
        return;
    }
    const Engine::SceneObject* engine = activators[ModelActivator::ENGINE_ACTIVATOR]->GetActiveOrFirstModel();
    if (!engine) {
        Engine::Log::Error(NO_ENGINE_MODEL_ERROR, this);
        return;
    }
    // Only the position is copied. A missing ghost is passed over here because
    // OnEngineIndexChanged logs it.
    if (Engine::MeshRenderer* ghost = GhostEngine.Get()) ghost->GetTransform().SetPosition(engine->GetTransform().Position());
}

void CarGhostPartSetter::OnEngineIndexChanged() {
    const IntRef* level = EngineIndex.Get();
    if (!level) {
        Engine::Log::Error(NO_LEVEL_VALUE_ERROR, this);
        return;
    }
    Engine::MeshRenderer* ghost = GhostEngine.Get();
    if (!ghost) {
        Engine::Log::Error(NO_GHOST_ENGINE_ERROR, this);
        return;
    }
    ghost->SetEnabled(IsEmptyLevel(*level));
}

void CarGhostPartSetter::OnWheelIndexChanged() {
    const IntRef* level = WheelIndex.Get();
    if (!level) {
        Engine::Log::Error(NO_LEVEL_VALUE_ERROR, this);
        return;
    }
    bool missing = false;
    // Visits all ghosts before logging, so a missing renderer does not keep the others from being
    // updated and several give one error.
    for (const auto& h : GhostWheels) {
        if (Engine::MeshRenderer* ghost = h.Get()) {
            ghost->SetEnabled(IsEmptyLevel(*level));
        } else {
            missing = true;
        }
    }
    if (missing) Engine::Log::Error(NO_GHOST_WHEEL_ERROR, this);
}

}  // namespace CarSystem
