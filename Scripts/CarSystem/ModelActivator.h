#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

namespace CarSystem {

// Shows, of its list of level models, the one of the level in LevelRef and
// reports it as its active model.
//
// The car is built from activators: the body activator's models (and its
// primitive model) each carry, as their own components, the activator of
// their wheel set first and that of their engine second; a wheel-set model
// has its wheels as its first children, front pair first. Readers of that
// layout go through PartActivatorsOf and GetActiveOrFirstModel, and accept
// none wherever a model may be missing.
class ModelActivator : public Engine::Component {
public:
    // Positions in PartActivatorsOf.
    static constexpr int WHEEL_SET_ACTIVATOR = 0;
    static constexpr int ENGINE_ACTIVATOR = 1;
    // The level shown by the primitive model.
    static constexpr int PRIMITIVE_LEVEL = -1;

    static constexpr const char* NO_MODEL_FOR_LEVEL_ERROR = "Model activator has no model for level ";
    static constexpr const char* NO_LEVEL_VALUE_ERROR = "Model activator has no level value";
    static constexpr const char* NO_MODELS_PARENT_ERROR = "Model activator has no parent for its models";

    // The model of level 1 first, level n at position n.
    std::vector<Engine::Handle<Engine::SceneObject>> Models;
    // The level to show.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> LevelRef;
    // Re-parent the models under TargetModelsBodyTransform before the first frame.
    bool SetModelsParent = false;
    Engine::Handle<Engine::Transform> TargetModelsBodyTransform;
    // Show PrimitiveModel at level -1.
    bool SetPrimitiveModel = false;
    Engine::Handle<Engine::SceneObject> PrimitiveModel;

    // The model shown: Models[L-1] for a level L in 1..count, the primitive
    // model at level -1 when one is configured, otherwise none (nullptr).
    Engine::SceneObject* GetActiveModel() const { return _activeModel.Get(); }
    // The first entry of Models; nullptr when the list is empty or that model is gone.
    Engine::SceneObject* GetFirstModel() const;
    // The active model, or the first model when none is shown.
    Engine::SceneObject* GetActiveOrFirstModel() const;

    // Switches the models for the current level.
    void UpdateVisual();
    // With SetModelsParent: every entry of Models (not the primitive model)
    // goes under TargetModelsBodyTransform, keeping its world placement.
    void SetModelsParentTransform();

    // The activators a car model carries as its own components, in component
    // order (the wheel set's at WHEEL_SET_ACTIVATOR, the engine's at ENGINE_ACTIVATOR).
    static std::vector<ModelActivator*> PartActivatorsOf(const Engine::SceneObject& model);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    Engine::Handle<Engine::SceneObject> _activeModel;
};

}  // namespace CarSystem
