/*
 * Keeps the visible car model in step with a level value. Enabling subscribes UpdateVisual to the
 * level's change event and also runs it once, which catches up on changes made while disabled. The
 * first frame raises a level of 0 to 1, refreshes again and re-parents the models. Each refresh
 * rebuilds _activeModel, which the model getters read.
 */
#include "Scripts/CarSystem/ModelActivator.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/SubscriberFailure.h"

namespace CarSystem {

Engine::SceneObject* ModelActivator::GetFirstModel() const { return Models.empty() ? nullptr : Models.front().Get(); }

Engine::SceneObject* ModelActivator::GetActiveOrFirstModel() const {
    Engine::SceneObject* active = GetActiveModel();
    return active ? active : GetFirstModel();
}

void ModelActivator::UpdateVisual() {
    // Cleared first, so a missing level or one without a live model leaves no stale active model
    // behind.
    _activeModel.Reset();
    const auto* level = LevelRef.Get();
    if (!level) {
        Engine::Log::Error(NO_LEVEL_VALUE_ERROR, this);
        return;
    }
    const int l = level->Value();

    for (std::size_t i = 0; i < Models.size(); ++i) {
        Engine::SceneObject* model = Models[i].Get();
        if (!model) continue;
        // Levels count from 1 and indexes from 0: with three models, level 2 shows index 1, while
        // levels -1, 0 and 4 hide all three.
        const bool shown = static_cast<long long>(i) + 1 == l;
        model->SetActive(shown);
        if (shown) _activeModel = model;
    }
    // Just levels past the end of the list are reported; 0 and negative levels pass without an
    // error.
    if (l > static_cast<long long>(Models.size())) Engine::Log::Error(NO_MODEL_FOR_LEVEL_ERROR + std::to_string(l), this);

    if (SetPrimitiveModel) {
        if (Engine::SceneObject* primitive = PrimitiveModel.Get()) {
            primitive->SetActive(l == PRIMITIVE_LEVEL);
            if (l == PRIMITIVE_LEVEL) _activeModel = primitive;
        }
    }
}

void ModelActivator::SetModelsParentTransform() {
    if (!SetModelsParent) return;
    Engine::Transform* parent = TargetModelsBodyTransform.Get();
    if (!parent) {
        Engine::Log::Error(NO_MODELS_PARENT_ERROR, this);
        return;
    }
    for (const auto& h : Models) {
        if (Engine::SceneObject* model = h.Get()) model->GetTransform().SetParent(parent, true);
    }
}

// The result follows component order, so a model lacking its wheel-set activator would yield the
// engine's at position 0.
std::vector<ModelActivator*> ModelActivator::PartActivatorsOf(const Engine::SceneObject& model) {
    std::vector<ModelActivator*> out;
    for (const auto& c : model.Components()) {
        if (auto* activator = dynamic_cast<ModelActivator*>(c.get())) out.push_back(activator);
    }
    return out;
}

void ModelActivator::OnEnable() {
    if (auto* level = LevelRef.Get()) level->OnValueChanged.Add(this, &ModelActivator::UpdateVisual);
    UpdateVisual();
}

void ModelActivator::OnDisable() {
    if (auto* level = LevelRef.Get()) level->OnValueChanged.Remove(this, &ModelActivator::UpdateVisual);
}

void ModelActivator::OnFirstFrame() {
    if (auto* level = LevelRef.Get(); level && level->Value() == 0) {
        // Every observer of the level hears of it; one that fails does not
        // keep this car from showing its models.
        Engine::GuardWrite(this, [level] { level->SetValue(1); });
    }
    UpdateVisual();
    SetModelsParentTransform();
}

}  // namespace CarSystem
