/*
 * Builds the garage car from primitive meshes and reads back what it shows. All level models of
 * bodies, wheel sets and engines are created up front, and model activators, bound to the shared
 * slot level values, choose among them. Every body carries its own wheel sets and engines, since
 * their places depend on the body's level. The assets have to be made first, then the car is built
 * under its parent object, and after that the display can be found in the running application and
 * queried. Queries work from object names and renderer visibility, so the names given while
 * building are part of the contract.
 */
#include "Scenes/GarageCarDisplay.h"

#include <cmath>
#include <map>

#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Primitives.h"
#include "Scenes/GarageScene.h"

namespace Scenes {
namespace {

using CarSystem::ModelActivator;
using Engine::SceneObject;
using Engine::Vector3;
using PhysicsMergeSystem::MergableObjectCategory;

// The index is the wheel number WheelPlace takes: 0 and 1 in front, 2 and 3 behind, even ones at
// negative x. Reordering the names would put them on the wrong corners.
constexpr const char* WHEEL_NAMES[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
constexpr const char* FRAME_NAME = "Frame";

// Levels count from 1 and the list from 0, hence level - 1. Any level outside the list, such as
// the -1 of the frame and the bare wheels, gets the frame material.
Engine::Material* LevelMaterial(const CarDisplayAssets& a, int level) {
    if (level >= 1 && level <= static_cast<int>(a.LevelMaterials.size())) return a.LevelMaterials[level - 1];
    return a.FrameMaterial;
}

// The model name of a drawn renderer's object: itself, or its wheel set for a wheel.
bool IsWheel(const SceneObject& o) {
    // Compares whole names, so a set called "Wheels01" does not count as a wheel.
    for (const char* n : WHEEL_NAMES) {
        if (o.Name() == n) return true;
    }
    return false;
}

}  // namespace

// Looks up without inserting. A category missing from the map counts as 0, and the building loops
// then create no models for it.
int CarModelCount(const CarDisplayAssets& a, MergableObjectCategory c) {
    auto it = a.ModelCount.find(c);
    return it == a.ModelCount.end() ? 0 : it->second;
}

// Pads to two digits: 3 gives "03" and 12 gives "12". BodyLevelOf parses the number back out of
// body names.
std::string LevelName(const std::string& prefix, int level) {
    return prefix + (level < 10 ? "0" : "") + std::to_string(level);
}

// Creates the body with every wheel set and engine it could ever show, and leaves the choice to
// two activators on the body object. They hold the level values by pointer, so those values must
// outlive the model.
SceneObject* BuildCarBodyModel(Engine::Scene& s, SceneObject* parent, const CarDisplayAssets& a, int bodyLevel,
                               Vostrel::Scripts::ReferenceValue::IntRef* wheelLevel,
                               Vostrel::Scripts::ReferenceValue::IntRef* engineLevel, bool bareWheels) {
    const bool frame = bodyLevel < 1;
    SceneObject* body = s.CreateObject(frame ? FRAME_NAME : LevelName("Body", bodyLevel), parent);
    body->AddComponent<Engine::MeshRenderer>(frame ? a.FrameMesh : a.BodyMesh, LevelMaterial(a, bodyLevel));

    auto* wheelSets = body->AddComponent<ModelActivator>();
    wheelSets->LevelRef = wheelLevel;
    // Makes four wheels under one parent object, so the activator can switch the set as a whole.
    // Places come from the body's level, the colour from the wheel's own level.
    auto wheelSet = [&](const std::string& name, int level) {
        SceneObject* set = s.CreateObject(name, body);
        for (int w = 0; w < 4; ++w) {
            SceneObject* wheel = s.CreateObject(WHEEL_NAMES[w], set);
            wheel->GetTransform().SetLocalPosition(WheelPlace(bodyLevel, w));
            wheel->AddComponent<Engine::MeshRenderer>(a.WheelMesh, LevelMaterial(a, level));
        }
        return set;
    };
    // Models are appended from level 1 upwards, so level n sits at index n - 1. Skipping a level
    // would shift all later ones.
    for (int level = 1; level <= CarModelCount(a, MergableObjectCategory::Wheel); ++level) {
        wheelSets->Models.emplace_back(wheelSet(LevelName("Wheels", level), level));
    }
    // Without this an empty wheel slot has no wheel model on the body. The garage display leaves
    // it off and has ghost wheels for that case.
    if (bareWheels) {
        wheelSets->SetPrimitiveModel = true;
        wheelSets->PrimitiveModel = wheelSet("BareWheels", ModelActivator::PRIMITIVE_LEVEL);
    }

    // Added after the wheel activator. Both are of the same type, and CarDisplay::PartActivator
    // tells them apart by index alone, so the order matters.
    auto* engines = body->AddComponent<ModelActivator>();
    engines->LevelRef = engineLevel;
    for (int level = 1; level <= CarModelCount(a, MergableObjectCategory::Engine); ++level) {
        SceneObject* engine = s.CreateObject(LevelName("Engine", level), body);
        engine->GetTransform().SetLocalPosition(EnginePlace(bodyLevel));
        engine->AddComponent<Engine::MeshRenderer>(a.EngineMesh, LevelMaterial(a, level));
        engines->Models.emplace_back(engine);
    }
    return body;
}

// Each body level moves the axles out by 0.1 and the frame counts as level 0. On body 3 the spread
// is 1.4, so wheel 2 stands at (-0.8, 0.35, -1.4); on the frame it stands at z -1.1.
Vector3 WheelPlace(int bodyLevel, int wheel) {
    const float spread = 1.1f + 0.1f * static_cast<float>(bodyLevel < 1 ? 0 : bodyLevel);
    const float x = (wheel % 2 == 0) ? -0.8f : 0.8f;
    const float z = (wheel < 2) ? spread : -spread;
    return {x, 0.35f, z};
}

// Moves forward 0.1 per body level: z is 1.0 on the frame and 1.3 on body 3.
Vector3 EnginePlace(int bodyLevel) {
    return {0.0f, 0.6f, 1.0f + 0.1f * static_cast<float>(bodyLevel < 1 ? 0 : bodyLevel)};
}

// Inverse of the naming in BuildCarBodyModel; a name that is neither the frame nor starts with
// "Body" gives 0. Digits must follow "Body", because std::stoi throws when it finds no number.
int BodyLevelOf(const std::string& modelName) {
    if (modelName == FRAME_NAME) return ModelActivator::PRIMITIVE_LEVEL;
    if (modelName.rfind("Body", 0) != 0) return 0;
    return std::stoi(modelName.substr(4));
}

CarDisplayAssets MakeCarDisplayAssets(Engine::Application& app, int maxLevel) {
    Engine::AssetRegistry& assets = app.Assets();
    CarDisplayAssets a;
    for (MergableObjectCategory c :
         {MergableObjectCategory::Body, MergableObjectCategory::Wheel, MergableObjectCategory::Engine}) {
        a.ModelCount[c] = maxLevel;
    }
    a.BodyMesh = assets.Create<Engine::Mesh>("CarBodyMesh", Engine::Primitives::CarBody(3.6f, 1.6f, 1.2f));
    a.FrameMesh = assets.Create<Engine::Mesh>("CarFrameMesh", Engine::Primitives::Box({1.4f, 0.2f, 3.0f}));
    a.WheelMesh = assets.Create<Engine::Mesh>("CarWheelMesh", Engine::Primitives::Wheel(0.35f, 0.25f));
    a.EngineMesh = assets.Create<Engine::Mesh>("CarEngineMesh", Engine::Primitives::Box({0.6f, 0.4f, 0.5f}));
    for (int level = 1; level <= maxLevel; ++level) {
        auto* m = assets.Create<Engine::Material>(LevelName("CarLevel", level));
        // Runs from 0 at level 1 to 1 at the top level, turning the colour from blue to red. With
        // five levels, level 3 has t 0.5 and the colour (0.65, 0.3, 0.65). A single level takes t
        // 0, which avoids dividing by zero.
        const float t = maxLevel > 1 ? static_cast<float>(level - 1) / static_cast<float>(maxLevel - 1) : 0.0f;
        m->SetMainColor(Engine::Color(0.3f + 0.7f * t, 0.3f, 1.0f - 0.7f * t));
        a.LevelMaterials.push_back(m);
    }
    a.FrameMaterial = assets.Create<Engine::Material>("CarFrame");
    a.FrameMaterial->SetMainColor(Engine::Color(0.5f, 0.5f, 0.5f));
    a.GhostMaterial = assets.Create<Engine::Material>("GhostPart", "Transparent");
    a.GhostMaterial->SetMainColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.35f));
    return a;
}

// Expects SlotLevels to hold the body, wheel and engine categories, since at() throws on a missing
// one.
void BuildGarageCarDisplay(Engine::Scene& s, SceneObject* car, const GarageAssets& g) {
    const CarDisplayAssets& a = g.CarDisplay;
    // Done before any activator is created, so none of them is bound to a level left over from an
    // earlier visit.
    for (const auto& [category, level] : g.SlotLevels) level->SetValue(-1);

    SceneObject* visualCar = s.CreateObject("VisualCar", car);
    auto* swerve = visualCar->AddComponent<Vostrel::Scripts::InputHelpers::SwerveInput>();
    swerve->ActiveOnStart = true;
    auto* turntable = visualCar->AddComponent<CarSystem::VisualCarRotator>();
    turntable->IsHoldingMergable = g.IsHoldingMergable;
    turntable->SwerveInputAccess = swerve;
    turntable->RotateSpeed = a.RotateSpeed;
    turntable->IsMergeTutorialActive = g.IsMergeTutorialActive;

    SceneObject* bodies = s.CreateObject("BodyModels", visualCar);
    auto* bodyActivator = bodies->AddComponent<ModelActivator>();
    bodyActivator->LevelRef = g.SlotLevels.at(MergableObjectCategory::Body);
    for (int level = 1; level <= CarModelCount(a, MergableObjectCategory::Body); ++level) {
        // All bodies are bound to the same wheel and engine values, so the fitted wheels and
        // engine stay the same when the body changes.
        bodyActivator->Models.emplace_back(BuildCarBodyModel(s, bodies, g.CarDisplay, level, g.SlotLevels.at(MergableObjectCategory::Wheel), g.SlotLevels.at(MergableObjectCategory::Engine)));
    }
    bodyActivator->SetPrimitiveModel = true;
    // The frame is the body for an empty slot and has wheel sets and engines too, so parts can be
    // shown before a body is fitted.
    bodyActivator->PrimitiveModel = BuildCarBodyModel(s, bodies, g.CarDisplay, ModelActivator::PRIMITIVE_LEVEL, g.SlotLevels.at(MergableObjectCategory::Wheel), g.SlotLevels.at(MergableObjectCategory::Engine));

    SceneObject* ghostRoot = s.CreateObject("GhostParts", visualCar);
    auto* ghosts = ghostRoot->AddComponent<CarSystem::CarGhostPartSetter>();
    ghosts->BodyIndex = g.SlotLevels.at(MergableObjectCategory::Body);
    // Gives the ghosts access to the body being shown. They get no position here.
    ghosts->VisualCarModelActivator = bodyActivator;
    ghosts->EngineIndex = g.SlotLevels.at(MergableObjectCategory::Engine);
    ghosts->WheelIndex = g.SlotLevels.at(MergableObjectCategory::Wheel);
    for (int w = 0; w < a.GhostWheelCount; ++w) {
        SceneObject* o = s.CreateObject("GhostWheel" + std::to_string(w), ghostRoot);
        ghosts->GhostWheels.emplace_back(o->AddComponent<Engine::MeshRenderer>(a.WheelMesh, a.GhostMaterial));
    }
    SceneObject* ghostEngine = s.CreateObject("GhostEngine", ghostRoot);
    ghosts->GhostEngine = ghostEngine->AddComponent<Engine::MeshRenderer>(a.EngineMesh, a.GhostMaterial);
}

// Only the turntable and the ghost setter are searched for; the other pointers are reached through
// them. Whatever is missing stays null, and the methods of CarDisplay check for that.
CarDisplay FindCarDisplay(Engine::Application& app) {
    CarDisplay d;
    d.Turntable = app.FindFirst<CarSystem::VisualCarRotator>();
    d.Ghosts = app.FindFirst<CarSystem::CarGhostPartSetter>();
    if (d.Turntable) {
        d.VisualCar = &d.Turntable->Object();
        d.Swerve = d.VisualCar->GetComponent<Vostrel::Scripts::InputHelpers::SwerveInput>();
    }
    if (d.Ghosts) d.Body = d.Ghosts->VisualCarModelActivator.Get();
    return d;
}

// Index 0 is meant for the wheel sets and 1 for the engines, following the order they were added.
// Gives null when no body is active or the index is out of range.
ModelActivator* CarDisplay::PartActivator(int index) const {
    const SceneObject* body = Body ? Body->GetActiveModel() : nullptr;
    if (!body) return nullptr;
    const auto activators = ModelActivator::PartActivatorsOf(*body);
    return index >= 0 && index < static_cast<int>(activators.size()) ? activators[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

// Sorts the visible renderers by object name into the three lists. Ghost parts never appear,
// because they hang beside the body models and not below them. A bare frame gives "Frame||".
std::string CarDisplay::Shown() const {
    if (!Body) return "no car";
    std::string bodies, wheelSets, engines;
    std::map<const SceneObject*, int> wheelsDrawn;
    std::vector<const SceneObject*> setOrder;
    auto append = [](std::string& list, const std::string& name) { list += (list.empty() ? "" : ",") + name; };
    for (const Engine::MeshRenderer* r : Body->Object().GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (!r->IsVisible()) continue;
        const SceneObject& o = r->Object();
        if (IsWheel(o)) {
            const SceneObject* set = &o.GetTransform().Parent()->Object();
            // The first wheel of a set also records the set in setOrder. The map is sorted by
            // pointer, so listing from it would make the order of names depend on memory
            // addresses.
            if (wheelsDrawn[set]++ == 0) setOrder.push_back(set);
        } else if (o.Name().rfind("Engine", 0) == 0) {
            append(engines, o.Name());
        } else {
            append(bodies, o.Name());
        }
    }
    for (const SceneObject* set : setOrder) append(wheelSets, set->Name() + "x" + std::to_string(wheelsDrawn[set]));
    return bodies + "|" + wheelSets + "|" + engines;
}

std::string CarDisplay::ShownGhosts() const {
    if (!Ghosts) return "no ghosts";
    int wheels = 0;
    // An empty handle counts as not drawn. With no ghost showing the text is "wheels 0".
    for (const auto& h : Ghosts->GhostWheels) wheels += h.Get() && h->IsVisible() ? 1 : 0;
    const bool engine = Ghosts->GhostEngine.Get() && Ghosts->GhostEngine->IsVisible();
    return "wheels " + std::to_string(wheels) + (engine ? ", engine" : "");
}

float CarDisplay::Yaw() const {
    if (!VisualCar) return 0.0f;
    const Vector3 f = VisualCar->GetTransform().Forward();
    // Facing +z is 0 degrees and facing +x is 90, which is why x comes first in atan2.
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265358979f;
}

}  // namespace Scenes
