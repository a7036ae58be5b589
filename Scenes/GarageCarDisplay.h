#pragma once
// The garage car as the player sees it
// (GarageOptions::WithCarDisplay): level models of the three categories
// built from primitive meshes, switched by the slot levels, ghost parts for
// empty wheel and engine slots, and the turntable turned by swipes.
//
// Hierarchy, under the garage's "Car" object:
//   VisualCar                 the turntable (VisualCarRotator) and its SwerveInput
//     BodyModels              the body activator: Body01..Body0n, "Frame" at level -1
//       Body0k / Frame        car body mesh; the wheel set activator, then the engine activator
//         Wheels01..Wheels0n  a wheel set: WheelFL, WheelFR, WheelRL, WheelRR (wheel meshes)
//         Engine01..Engine0n  an engine (box mesh)
//     GhostParts              CarGhostPartSetter: GhostWheel0..3, GhostEngine
// Each body places its wheels and engine a little further apart than the one
// below it, so where the ghosts stand tells which body they were placed on.
//
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Scripts/CarSystem/CarGhostPartSetter.h"
#include "Scripts/CarSystem/ModelActivator.h"
#include "Scripts/CarSystem/VisualCarRotator.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/InputHelpers/SwerveInput.h"

namespace Scenes {

struct GarageAssets;

// The meshes and materials of the displayed car, and how many level models
// each category has (the part library's levels unless the options shorten a list).
struct CarDisplayAssets {
    std::map<PhysicsMergeSystem::MergableObjectCategory, int> ModelCount;
    // Degrees per unit of swerve (a swipe across the whole reference screen is 1242 units).
    float RotateSpeed = 0.1f;
    int GhostWheelCount = 4;
    Engine::Mesh* BodyMesh = nullptr;
    Engine::Mesh* FrameMesh = nullptr;
    Engine::Mesh* WheelMesh = nullptr;
    Engine::Mesh* EngineMesh = nullptr;
    // One colour per level, level 1 first.
    std::vector<Engine::Material*> LevelMaterials;
    Engine::Material* FrameMaterial = nullptr;
    Engine::Material* GhostMaterial = nullptr;
};

CarDisplayAssets MakeCarDisplayAssets(Engine::Application& app, int maxLevel);

// Builds the displayed car under the garage's car object. The slot level
// values start at -1 (an empty slot), so a slot restored empty is shown empty;
// a restored part writes its own level before the first frame.
void BuildGarageCarDisplay(Engine::Scene& scene, Engine::SceneObject* car, const GarageAssets& assets);

// Where each body places the wheel i of its wheel sets and its engines (car space).
// How many level models of a category the display has (0 when none).
int CarModelCount(const CarDisplayAssets& assets, PhysicsMergeSystem::MergableObjectCategory category);
// A level's model name: the prefix and the level in two digits ("Body01").
std::string LevelName(const std::string& prefix, int level);
// A body model (the frame when bodyLevel < 1) with its wheel sets and engines
// and their activators following `wheelLevel` and `engineLevel`; with
// `bareWheels`, a plain wheel set stands in for an empty wheel slot.
Engine::SceneObject* BuildCarBodyModel(Engine::Scene& scene, Engine::SceneObject* parent, const CarDisplayAssets& assets,
                                       int bodyLevel, Vostrel::Scripts::ReferenceValue::IntRef* wheelLevel,
                                       Vostrel::Scripts::ReferenceValue::IntRef* engineLevel, bool bareWheels = false);
Engine::Vector3 WheelPlace(int bodyLevel, int wheel);
Engine::Vector3 EnginePlace(int bodyLevel);
// The body level of a body model name ("Body03" is 3, "Frame" is -1).
int BodyLevelOf(const std::string& modelName);

// The displayed car of a loaded garage.
struct CarDisplay {
    Engine::SceneObject* VisualCar = nullptr;
    CarSystem::ModelActivator* Body = nullptr;
    CarSystem::CarGhostPartSetter* Ghosts = nullptr;
    CarSystem::VisualCarRotator* Turntable = nullptr;
    Vostrel::Scripts::InputHelpers::SwerveInput* Swerve = nullptr;

    // The activator of the wheel set or the engine on the shown body (nullptr when none is shown).
    CarSystem::ModelActivator* PartActivator(int index) const;
    // What the car draws, from its renderers: "<bodies>|<wheel sets>|<engines>",
    // each a comma-separated list of model names, a wheel set as "Wheels02x4"
    // with the count of its wheels drawn; e.g. "Body03|Wheels02x4|Engine01".
    std::string Shown() const;
    // Ghost wheels drawn and whether the ghost engine is drawn: "wheels 4, engine".
    std::string ShownGhosts() const;
    // The turntable's turn about the up axis, in degrees (-180..180).
    float Yaw() const;
};

CarDisplay FindCarDisplay(Engine::Application& app);

}  // namespace Scenes
