#pragma once
// The merge garage's scene data (the game's garage, the scene tests and the
// benchmarks build it with their own options): the merge table, the
// car with its three slots ("Body", "Wheel", "Engine") and their linkers on
// the car model's colliders, a part library of levels 1..MaxLevel in the
// three categories (a shape per category, a paint per level, a level label), a buyer with a balance, the
// spawner with its tiers, the table loader, the price step and a main camera
// looking straight down at the table (screen up is world +z).
//
// Layout (defaults): the table top is the plane y = 0 over x, z in
// -TableHalfX..TableHalfX, -TableHalfZ..TableHalfZ; the car stands beyond the
// table at z = CarZ, its wheel, body and engine models side by side at
// x = -1, 0, 1 (boxes 1 high); each slot sits inside its model.
//
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Scripts/CarSystem/CarStatsSo.h"
#include "Scripts/CustomRefValues/BuyerRef.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Scripts/CustomRefValues/MergeTableRef.h"
#include "Scripts/CustomRefValues/StatHolderListRef.h"
#include "Scripts/DragAndDropSystem/DraggableLinker.h"
#include "Scripts/PhysicsMergeSystem/BuyMergableObjectCostData.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectData.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectLibrary.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectLoader.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawnData.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawner.h"
#include "Scripts/PhysicsMergeSystem/MergeTable.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Scenes/GarageCarDisplay.h"
#include "Scenes/GaragePartLook.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/UI/Buyer.h"
#include "Vostrel/Vostrel-Upgradables/Scripts/IncrementalValue.h"
#include "Scenes/GarageTutorial.h"

namespace Scenes {

// Two tiers: 10 spawns of level 1, then level 2.
std::vector<PhysicsMergeSystem::MergableObjectSpawnData> DefaultGarageTiers();

// The garage's sky colour.
inline constexpr Engine::Color GARAGE_SKY_COLOR{0.19f, 0.3f, 0.47f, 1.0f};
// The width of the light frame around the table top.
inline constexpr float TABLE_RIM = 0.15f;

struct GarageOptions {
    static constexpr int PART_LAYER = 8;
    static constexpr int CAR_LAYER = 9;

    float TableHalfX = 2.5f;
    float TableHalfZ = 2.5f;
    float TableThickness = 0.5f;
    // The table area (where parts count as on the table) stops this far inside the table top's edges.
    float TableAreaInset = 0.5f;
    float CarZ = 4.5f;
    float PartSize = 0.4f;
    int MaxLevel = 5;
    float MergeDelay = 0.5f;
    std::vector<PhysicsMergeSystem::MergableObjectSpawnData> Tiers = DefaultGarageTiers();
    Engine::Vector2 SpawnAreaSize{2.0f, 2.0f};
    float SpawnHeight = 0.6f;
    // Purchase n costs 100 + 50 (n - 1).
    Vostrel_Upgradables::Scripts::IncrementalValue Cost{
        Vostrel_Upgradables::Scripts::IncrementalValue::IncrementType::Linear, {}, 100.0f, 50.0f, 0.0f, 0.0f};
    // With no saved slot record, each slot starts with a level-1 part.
    bool SlotsStartFilled = false;
    bool WithCar = true;
    bool WithCamera = true;
    // The first-visit merge tutorial (Support/GarageTutorial.h); the table is
    // then saved while it runs too.
    bool WithTutorial = false;
    // The displayed car with its level models, ghost parts and turntable (GarageCarDisplay.h).
    bool WithCarDisplay = false;
    Engine::Vector3 CameraPosition{0.0f, 12.0f, 1.0f};
    // The car panel: power bars, race button and slot labels (GaragePanel.h).
    bool WithPanel = false;
    // The panel's own race button; off, the scene brings its own and lets
    // AddRaceButtonGate (GaragePanel.h) decide when it can be pressed.
    bool PanelRaceButton = true;
};

// Counts of the effect copies lent out. Each is a one-shot particle burst that
// goes back to the pool once its particles have died, within a second.
struct GarageEffects {
    int MergeParticles = 0;
    int DropParticles = 0;
};

// The assets of one application run (value assets, events, the library and
// the templates); make them again after every application start.
struct GarageAssets {
    GarageOptions Options;
    PhysicsMergeSystem::MergableObjectLibrary* Library = nullptr;
    CustomRefValue::MergableObjectListRef* TableList = nullptr;
    CustomRefValue::StatHolderListRef* Slots = nullptr;
    CustomRefValue::MergeTableRef* TableRef = nullptr;
    CustomRefValue::BuyerRef* BuyerRef = nullptr;
    Vostrel::Scripts::ReferenceValue::BoolRef* IsMergeTutorialActive = nullptr;
    Vostrel::Scripts::ReferenceValue::BoolRef* IsHoldingMergable = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* ObjectMerged = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* DroppedOnSlot = nullptr;
    std::map<PhysicsMergeSystem::MergableObjectCategory, Vostrel::Scripts::ReferenceValue::IntRef*> SlotLevels;
    Engine::Template* MergeParticle = nullptr;
    Engine::Template* DropParticle = nullptr;
    Engine::AudioClip* MergeClip = nullptr;
    // What the window draws of a part (GaragePartLook.h).
    GaragePartLook PartLook;
    // What the window draws of the table top.
    Engine::Mesh* TableMesh = nullptr;
    Engine::Material* TableMaterial = nullptr;
    // A light frame around the table top, so the table stands out on the sky.
    Engine::Mesh* TableRimMesh = nullptr;
    Engine::Material* TableRimMaterial = nullptr;
    // The garage's own sky (a race leaves its level's sky behind).
    Engine::Material* Sky = nullptr;
    std::shared_ptr<GarageEffects> Effects = std::make_shared<GarageEffects>();
    // With WithTutorial.
    GarageTutorialAssets Tutorial;
    // With WithCarDisplay.
    CarDisplayAssets CarDisplay;
    // The car panel's (GaragePanel.h): the car stats, the power bars' values,
    // the race button's click and the slot labels' anchors (set when the panel is built).
    CarSystem::CarStatsSo* CarStats = nullptr;
    Vostrel::Scripts::ReferenceValue::Float01Ref* SpeedRatio = nullptr;
    Vostrel::Scripts::ReferenceValue::Float01Ref* WeightRatio = nullptr;
    Vostrel::Scripts::ReferenceValue::Float01Ref* AccelerationRatio = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* RaceButtonClicked = nullptr;
    std::map<PhysicsMergeSystem::MergableObjectCategory, Vostrel::Scripts::ReferenceValue::TransformRef*> SlotLabelAnchors;

    PhysicsMergeSystem::MergableObjectData* Data(PhysicsMergeSystem::MergableObjectCategory category, int level) const;
};

GarageAssets MakeGarageAssets(Engine::Application& app, const GarageOptions& options = {});
Engine::SceneBuilder GarageSceneBuilder(const GarageAssets& assets);

// The components of a loaded garage.
struct Garage {
    Engine::Camera* Camera = nullptr;
    PhysicsMergeSystem::MergeTable* Table = nullptr;
    PhysicsMergeSystem::MergableObjectSpawner* Spawner = nullptr;
    PhysicsMergeSystem::MergableObjectLoader* Loader = nullptr;
    PhysicsMergeSystem::BuyMergableObjectCostData* Price = nullptr;
    Vostrel::Scripts::UI::Buyer* Buyer = nullptr;
    std::map<PhysicsMergeSystem::MergableObjectCategory, PhysicsMergeSystem::StatHolder*> SlotOf;
    std::map<PhysicsMergeSystem::MergableObjectCategory, DragAndDropSystem::DraggableLinker*> LinkerOf;

    PhysicsMergeSystem::StatHolder* Slot(PhysicsMergeSystem::MergableObjectCategory c) const { return SlotOf.at(c); }
    DragAndDropSystem::DraggableLinker* Linker(PhysicsMergeSystem::MergableObjectCategory c) const {
        return LinkerOf.at(c);
    }
};

// The part data asset of a category and level ("Body01", ...) with its stat.
PhysicsMergeSystem::MergableObjectData* CreatePartData(Engine::AssetRegistry& assets,
                                                      PhysicsMergeSystem::MergableObjectCategory category, int level,
                                                      CarSystem::CarStat stat);

// Finds the garage's components in the running application.
Garage FindGarage(Engine::Application& app);

// The live parts of the table list, in list order.
std::vector<PhysicsMergeSystem::MergableObject*> TableParts(const GarageAssets& assets);
// (category name, level) of each part of the table list, in list order.
std::vector<std::pair<std::string, int>> TableContents(const GarageAssets& assets);
// Every active part in the application (on the table, held or in a slot).
std::vector<PhysicsMergeSystem::MergableObject*> ActiveParts(Engine::Application& app);

// Where the pointer goes on the drag plane so that a held part comes to rest
// at `partTarget` (the part floats DragOffset above and beyond the finger).
Engine::Vector3 PointerPointForHeldPart(Engine::Vector3 partTarget, float dragZOffset = 0.5f);
// The top of the car model of a category (where a finger points to reach that slot).
Engine::Vector3 CarModelTop(const GarageOptions& options, PhysicsMergeSystem::MergableObjectCategory category);
// The point of a part's top face, where a finger presses to pick it up.
Engine::Vector3 PartTop(const PhysicsMergeSystem::MergableObject& part, const GarageOptions& options);

}  // namespace Scenes
