/*
 * Builds the merge garage in two steps and then gives access to what was built. MakeGarageAssets
 * creates the shared assets of one application run and a part template per category and level;
 * GarageSceneBuilder returns a function that places the objects and wires them to those assets.
 * Parts, slots, linkers, spawner and loader are joined through the same reference assets, so they
 * work on the same table list and slot list. Assets must be made before the scene is built, and
 * the lookup functions at the end give useful results once that scene is loaded.
 */
#include "Scenes/GarageScene.h"

#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/PointerDispatch.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/Primitives.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/UI/TextBlock.h"
#include "Scenes/GaragePanel.h"
#include "Scenes/GameSounds.h"
#include "Scripts/PhysicsMergeSystem/StatHolderListSetter.h"
#include "Vostrel/Scripts/Audio/AudioPlayer.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/Utilities/ParticleDespawner.h"

namespace Scenes {
namespace {

using Engine::SceneObject;
using Engine::Vector3;
using PhysicsMergeSystem::MergableObjectCategory;

// The order here is also the order of the slot list handed to the spawner and the tutorial: Body,
// Wheel, Engine. The part library is filled in another order, so an index into one doesn't fit the
// other.
constexpr MergableObjectCategory CATEGORIES[] = {MergableObjectCategory::Body, MergableObjectCategory::Wheel,
                                                 MergableObjectCategory::Engine};
// Upper limit for one effect copy: a spark born at the very end of the 0.25 s duration with the
// longest lifetime, 0.75 s, dies at 1.0 s.
constexpr float EFFECT_SECONDS = 1.0f;
// The car stands at y = 0, so a model box of this height covers y 0 to 1. CarModelTop returns the
// same height, so the models and the point a finger aims at change together.
constexpr float CAR_MODEL_HEIGHT = 1.0f;
// Height of a slot's centre. Its 0.2 box then covers y 0.2 to 0.4, well within the model around
// it.
constexpr float SLOT_HEIGHT = 0.3f;

// Counts the lends of an effect copy.
class EffectCounter : public Engine::Component {
public:
    // Shared with GarageAssets::Effects, so every copy made from either effect template adds to
    // the same pair of counts.
    std::shared_ptr<GarageEffects> Effects;
    bool IsMerge = false;

protected:
    // Counting happens on enabling, not on creation, so a pooled copy that is enabled again counts
    // again. An enabling before MakeEffect has set Effects is skipped by the null check.
    void OnEnable() override {
        if (Effects) ++(IsMerge ? Effects->MergeParticles : Effects->DropParticles);
    }
};

// Used for the slots, the car models and CarModelTop alike, which is what keeps each slot inside
// its model and the aim point above it.
float ModelX(MergableObjectCategory c) {
    switch (c) {
        case MergableObjectCategory::Wheel: return -1.0f;
        case MergableObjectCategory::Body: return 0.0f;
        case MergableObjectCategory::Engine: return 1.0f;
    }
    // Reached for a value outside the three categories, which lands on the body's place.
    return 0.0f;
}

// The builder runs later than this function, so the lambda holds its own copies of the name and
// the flag. Its shared pointer also keeps the counts alive as long as the template's builder
// exists.
Engine::Template* MakeEffect(Engine::Application& app, const std::string& name, std::shared_ptr<GarageEffects> effects,
                             bool isMerge) {
    return app.Assets().Create<Engine::Template>(name, [name, effects, isMerge](Engine::Scene& s) {
        SceneObject* o = s.CreateObject(name);
        auto* counter = o->AddComponent<EffectCounter>();
        counter->Effects = effects;
        counter->IsMerge = isMerge;
        // One burst of sparks; the last of them dies EFFECT_SECONDS after the lend at the latest.
        auto* sparks = o->AddComponent<Engine::ParticleSystem>();
        sparks->Looping = false;
        sparks->Duration = 0.25f;
        // No steady stream: all sparks come from the one burst at time 0, and its 12 particles
        // just fill MaxParticles. A larger burst needs a larger MaxParticles too.
        sparks->RateOverTime = 0.0f;
        sparks->Bursts = {{0.0f, 12}};
        sparks->MaxParticles = 12;
        sparks->StartLifetime = {0.5f, EFFECT_SECONDS - 0.25f};
        sparks->StartSpeed = {1.0f, 2.0f};
        sparks->StartSize = 0.08f;
        sparks->GravityModifier = 0.5f;
        // Sparks stay where they were born, even if the effect object is moved while they fly.
        sparks->SimulationSpace = Engine::ParticleSpace::World;
        // Goes with the ParticleDespawner below: the copy returns to the pool after its particles
        // have died, so the system must report its stop.
        sparks->StopAction = Engine::ParticleStopAction::Callback;
        o->AddComponent<Vostrel::Scripts::Utilities::ParticleDespawner>();
        return o;
    });
}

}  // namespace

// The second tier asks for level-2 data, so a garage using these tiers needs a MaxLevel of at
// least 2; the library holds levels 1 to MaxLevel.
std::vector<PhysicsMergeSystem::MergableObjectSpawnData> DefaultGarageTiers() {
    std::vector<PhysicsMergeSystem::MergableObjectSpawnData> tiers(2);
    tiers[0].ObjLevel = 1;
    tiers[0].SpawnCount = 10;
    tiers[1].ObjLevel = 2;
    tiers[1].SpawnCount = 1000;
    return tiers;
}

// Note the swapped argument order of the library call: level first, then category.
PhysicsMergeSystem::MergableObjectData* GarageAssets::Data(MergableObjectCategory category, int level) const {
    return Library ? Library->GetObjectData(level, category) : nullptr;
}

// Everything a part template needs must be set in g before the copy named shared is taken, because
// the templates keep that copy and don't see later changes to g's own fields. Objects behind its
// pointers are still shared: the library, for one, is filled after the copy and the parts see it
// full.
GarageAssets MakeGarageAssets(Engine::Application& app, const GarageOptions& options) {
    Engine::AssetRegistry& assets = app.Assets();
    GarageAssets g;
    g.Options = options;
    g.Library = assets.Create<PhysicsMergeSystem::MergableObjectLibrary>("PartLibrary");
    g.TableList = assets.Create<CustomRefValue::MergableObjectListRef>("MergeAreaObjects");
    g.Slots = assets.Create<CustomRefValue::StatHolderListRef>("StatHolders");
    g.TableRef = assets.Create<CustomRefValue::MergeTableRef>("MergeTable");
    g.BuyerRef = assets.Create<CustomRefValue::BuyerRef>("BuyButton");
    g.IsMergeTutorialActive = assets.Create<Vostrel::Scripts::ReferenceValue::BoolRef>("IsMergeTutorialActive");
    g.IsHoldingMergable = assets.Create<Vostrel::Scripts::ReferenceValue::BoolRef>("IsHoldingMergable");
    g.ObjectMerged = assets.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("OnObjectMerged");
    g.DroppedOnSlot = assets.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("ObjectDroppedOnStatHolder");
    // Every category needs an entry, since the scene builder reads this map with at(), which
    // throws on a missing key.
    for (MergableObjectCategory c : CATEGORIES) {
        g.SlotLevels[c] = assets.Create<Vostrel::Scripts::ReferenceValue::IntRef>(
            std::string(PhysicsMergeSystem::CategoryName(c)) + "Level");
    }
    g.MergeParticle = MakeEffect(app, "MergeParticle", g.Effects, true);
    g.DropParticle = MakeEffect(app, "DropToSlotParticle", g.Effects, false);
    g.MergeClip = MakeGameSounds(assets).Merge;
    g.PartLook = MakeGaragePartLook(app, options.PartSize, options.MaxLevel);
    // The options give half sizes, so they are doubled here: a TableHalfX of 2.5 makes a box 5
    // wide. The table's collider uses the same formula, so keep the two alike.
    g.TableMesh = assets.Create<Engine::Mesh>(
        "TableTopBox", Engine::Primitives::Box(Vector3(options.TableHalfX * 2.0f, options.TableThickness,
                                                       options.TableHalfZ * 2.0f)));
    g.TableMaterial = assets.Create<Engine::Material>("TableTopPaint");
    g.TableMaterial->SetMainColor(Engine::Color(0.62f, 0.42f, 0.24f));
    // The rim is added before doubling, so it shows on both sides: (2.5 + 0.15) * 2 = 5.3, which
    // is 0.15 beyond each edge of a table 5 wide.
    g.TableRimMesh = assets.Create<Engine::Mesh>(
        "TableRimBox", Engine::Primitives::Box(Vector3((options.TableHalfX + TABLE_RIM) * 2.0f, options.TableThickness,
                                                       (options.TableHalfZ + TABLE_RIM) * 2.0f)));
    g.TableRimMaterial = assets.Create<Engine::Material>("TableRimPaint");
    g.TableRimMaterial->SetMainColor(Engine::Color(0.96f, 0.88f, 0.7f));
    g.Sky = assets.Create<Engine::Material>("GarageSky");
    g.Sky->SetMainColor(GARAGE_SKY_COLOR);
    // With the flag off the field keeps its default value; the scene builder tests the same flag
    // before using it.
    if (options.WithTutorial) g.Tutorial = MakeGarageTutorialAssets(app);
    if (options.WithCarDisplay) g.CarDisplay = MakeCarDisplayAssets(app, options.MaxLevel);
    // Called whatever WithPanel says, and before the templates' copy of g is taken.
    MakeGaragePanelAssets(app, g);

    // Part data and templates, level by level, Body, Engine, Wheel within a level.
    const GarageAssets shared = g;  // what the templates need (pointers to assets of this run)
    for (int level = 1; level <= options.MaxLevel; ++level) {
        // Gives the library order Body, Engine, Wheel for level 1, then the same for level 2. With
        // a MaxLevel of 5 that makes 15 entries.
        for (MergableObjectCategory c :
             {MergableObjectCategory::Body, MergableObjectCategory::Engine, MergableObjectCategory::Wheel}) {
            const float l = static_cast<float>(level);
            // The first two stat values equal the level and the third stays 1: level 3 gives (3,
            // 3, 1).
            auto* data = CreatePartData(assets, c, level, CarSystem::CarStat(l, l, 1.0f));
            const std::string name = data->Name();
            // Data and template refer to each other: the data holds the template, and each part
            // built from it points back to the data. So the data is created first and its Template
            // is assigned afterwards.
            Engine::Handle<PhysicsMergeSystem::MergableObjectData> dataHandle(data);
            data->Template = assets.Create<Engine::Template>(
                "Part " + name, [shared, dataHandle, name, c, level](Engine::Scene& s) -> SceneObject* {
                    const GarageOptions& o = shared.Options;
                    SceneObject* root = s.CreateObject("Part " + name);
                    // Must stay the layer that MergeLayerMask selects below, or parts would no
                    // longer match each other's merge mask.
                    root->SetLayer(GarageOptions::PART_LAYER);
                    // The same box at every level, though the drawn shape grows, so PartTop and
                    // the label height can work from PartSize alone.
                    root->AddComponent<Engine::BoxCollider>(Vector3(o.PartSize, o.PartSize, o.PartSize));
                    root->AddComponent<Engine::RigidBody>();
                    BuildPartLook(s, root, shared.PartLook, c, level);
                    auto* audio = root->AddComponent<Vostrel::Scripts::Audio::AudioPlayer>();
                    audio->Clips.emplace_back(shared.MergeClip);

                    SceneObject* labelObject = s.CreateObject("LevelLabel", root);
                    // Just above the upper face of the part's box: 0.4 * 0.5 + 0.01 = 0.21 above
                    // its centre with the default size.
                    labelObject->GetTransform().SetLocalPosition({0.0f, o.PartSize * 0.5f + 0.01f, 0.0f});
                    auto* label = labelObject->AddComponent<Engine::TextBlock>();
                    label->SetColor({0.1f, 0.1f, 0.15f, 1.0f});  // dark, to read on the light part
                    labelObject->AddComponent<Engine::MeshRenderer>();  // the text block makes its mesh

                    // Added after the audio player and the label, because its fields point to
                    // both.
                    auto* part = root->AddComponent<PhysicsMergeSystem::MergableObject>();
                    part->Data = dataHandle;
                    // Masks hold one bit per layer, so the layer number is shifted, not used
                    // directly: layer 9 becomes 512 for the car models, and layer 8 becomes 256
                    // for parts.
                    part->DropAreaLayerMask = 1 << GarageOptions::CAR_LAYER;
                    part->MergeLayerMask = 1 << GarageOptions::PART_LAYER;
                    part->Library = shared.Library;
                    part->MergeAreaObjectList = shared.TableList;
                    part->TableRef = shared.TableRef;
                    part->MergeParticle = shared.MergeParticle;
                    part->DropToSlotParticle = shared.DropParticle;
                    part->MergeAudio = audio;
                    part->LevelLabel = label;
                    part->MergeDelay = o.MergeDelay;
                    part->IsMergeTutorialActive = shared.IsMergeTutorialActive;
                    part->OnObjectMergedGameEvent = shared.ObjectMerged;
                    part->IsHoldingMergable = shared.IsHoldingMergable;
                    part->StatHolders = shared.Slots;
                    return root;
                });
            g.Library->Objects.emplace_back(data);
        }
    }
    return g;
}

// The returned function keeps its own copy of the assets, so the caller's struct may go away. The
// pointers inside still belong to one application run, so the function must not outlive that run.
Engine::SceneBuilder GarageSceneBuilder(const GarageAssets& assets) {
    return [assets](Engine::Scene& s) {
        const GarageOptions& o = assets.Options;
        using Vostrel::Scripts::Manager::BalanceManager;
        s.CreateObject("Balance")->AddComponent<BalanceManager>();

        if (o.WithCamera) {
            SceneObject* cameraObject = s.CreateObject("MainCamera");
            cameraObject->GetTransform().SetPosition(o.CameraPosition);
            // A pitch of 90 degrees turns the view from forward to straight down.
            cameraObject->GetTransform().SetRotation(Engine::Quaternion::Euler({90.0f, 0.0f, 0.0f}));
            cameraObject->AddComponent<Engine::Camera>()->TaggedMain = true;
        }

        // The table: a solid top whose upper face is y = 0, and the area above
        // it where parts count as on the table. The area is a volume to test
        // points against, nothing that collides: its collider stays out of the
        // physics world.
        SceneObject* tableTop = s.CreateObject("TableTop");
        // Lowered by half its thickness so that the upper face lies at y = 0: with 0.5 the centre
        // is at -0.25.
        tableTop->GetTransform().SetPosition({0.0f, -o.TableThickness * 0.5f, 0.0f});
        tableTop->AddComponent<Engine::BoxCollider>(Vector3(o.TableHalfX * 2.0f, o.TableThickness, o.TableHalfZ * 2.0f));
        tableTop->AddComponent<Engine::MeshRenderer>(assets.TableMesh, assets.TableMaterial);
        // The frame's top sits a little under the table's, so the two never share a plane.
        SceneObject* rim = s.CreateObject("TableRim", tableTop);
        rim->GetTransform().SetLocalPosition({0.0f, -0.02f, 0.0f});
        rim->AddComponent<Engine::MeshRenderer>(assets.TableRimMesh, assets.TableRimMaterial);
        Engine::RenderSettings::SetSkyboxMaterial(assets.Sky);
        SceneObject* tableArea = s.CreateObject("MergeTable");
        // With the 1.5 high box the area covers y -0.25 to 1.25, so it starts below the table's
        // surface and a part resting on it is well inside. Sideways the defaults give (2.5 - 0.5)
        // * 2 = 4, so x and z run from -2 to 2.
        tableArea->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
        auto* areaCollider = tableArea->AddComponent<Engine::BoxCollider>(
            Vector3((o.TableHalfX - o.TableAreaInset) * 2.0f, 1.5f, (o.TableHalfZ - o.TableAreaInset) * 2.0f));
        areaCollider->SetEnabled(false);
        auto* table = tableArea->AddComponent<PhysicsMergeSystem::MergeTable>();
        table->AreaCollider = areaCollider;
        // Parts hold the reference asset and not the table itself, since their templates are made
        // before any table exists. Each scene build therefore has to set it anew.
        assets.TableRef->SetValue(table);

        // Stays empty without a car; the spawner and the tutorial are then given an empty list.
        std::vector<Engine::Handle<PhysicsMergeSystem::StatHolder>> slots;
        if (o.WithCar) {
            SceneObject* car = s.CreateObject("Car");
            car->GetTransform().SetPosition({0.0f, 0.0f, o.CarZ});
            SceneObject* slotRoot = s.CreateObject("Slots", car);
            // The same list asset that the part templates and the car's linkers hold, which is how
            // they reach the slots of this scene.
            slotRoot->AddComponent<PhysicsMergeSystem::StatHolderListSetter>()->AllStatHolders = assets.Slots;
            for (MergableObjectCategory c : CATEGORIES) {
                const std::string name(PhysicsMergeSystem::CategoryName(c));
                SceneObject* slotObject = s.CreateObject(name, slotRoot);
                // The slot lies inside its car model, so it is kept out of pointer picking.
                slotObject->SetLayer(Engine::PointerDispatch::UNPICKABLE_LAYER);
                slotObject->GetTransform().SetLocalPosition({ModelX(c), SLOT_HEIGHT, 0.0f});
                auto* slotBody = slotObject->AddComponent<Engine::RigidBody>();
                slotBody->SetKinematic(true);
                // Inside its car model, kinematic like it: it touches nothing.
                slotObject->AddComponent<Engine::BoxCollider>(Vector3(0.2f, 0.2f, 0.2f));
                SceneObject* labelObject = s.CreateObject(name + "Label", slotObject);
                auto* slot = slotObject->AddComponent<PhysicsMergeSystem::StatHolder>();
                slot->TargetStatLevelValue = assets.SlotLevels.at(c);
                slot->StatNameLabel = labelObject->AddComponent<Engine::TextBlock>();
                slot->StatNameLabel->SetShownOverTheWorld(true);  // it names a spot inside the model
                slot->Library = assets.Library;
                slot->Category = c;
                slot->StatName = name;
                slot->TargetDropAngle = {0.0f, 90.0f, 0.0f};
                slot->ObjectDroppedOnStatHolder = assets.DroppedOnSlot;
                slot->ActivateDefaultObject = o.SlotsStartFilled;
                slots.emplace_back(slot);
            }
            SceneObject* model = s.CreateObject("CarModel", car);
            for (MergableObjectCategory c : CATEGORIES) {
                SceneObject* m = s.CreateObject(std::string(PhysicsMergeSystem::CategoryName(c)) + "Model", model);
                m->SetLayer(GarageOptions::CAR_LAYER);
                // Raised by half its height so the box stands on y = 0. Models are 1 apart and 0.8
                // wide, which leaves a gap of 0.2 between neighbours, so a point falls in one
                // category's box at most.
                m->GetTransform().SetLocalPosition({ModelX(c), CAR_MODEL_HEIGHT * 0.5f, 0.0f});
                m->AddComponent<Engine::RigidBody>()->SetKinematic(true);
                m->AddComponent<Engine::BoxCollider>(Vector3(0.8f, CAR_MODEL_HEIGHT, 1.2f));
                // The model carries the collider on the layer parts look for when dropped; the
                // linker ties it to the slot of its category through the slot list.
                auto* linker = m->AddComponent<DragAndDropSystem::DraggableLinker>();
                linker->StatHoldersRef = assets.Slots;
                linker->TargetCategory = c;
                linker->IsMergeTutorialActive = assets.IsMergeTutorialActive;
            }
            if (o.WithCarDisplay) BuildGarageCarDisplay(s, car, assets);
        }

        auto* spawner = s.CreateObject("Spawner")->AddComponent<PhysicsMergeSystem::MergableObjectSpawner>();
        spawner->Library = assets.Library;
        spawner->SpawnData = o.Tiers;
        spawner->SpawnAreaSize = o.SpawnAreaSize;
        spawner->SpawnHeight = o.SpawnHeight;
        spawner->MergeAreaObjList = assets.TableList;
        // Must come after the car block, which fills the list.
        spawner->StatHolders = slots;
        spawner->IsMergeTutorialActive = assets.IsMergeTutorialActive;

        auto* loader = s.CreateObject("Loader")->AddComponent<PhysicsMergeSystem::MergableObjectLoader>();
        loader->MergeAreaObjList = assets.TableList;
        loader->Spawner = spawner;
        // With the merge tutorial in the garage the table is saved while it
        // runs too: a part paid for in the tutorial survives a quit. The loader
        // is then given no tutorial flag to wait for.
        if (!o.WithTutorial) loader->IsMergeTutorialActive = assets.IsMergeTutorialActive;

        SceneObject* buttonObject = s.CreateObject("BuyButton");
        SceneObject* costTextObject = s.CreateObject("CostText", buttonObject);
        auto* buyer = buttonObject->AddComponent<Vostrel::Scripts::UI::Buyer>();
        buyer->CostText = costTextObject->AddComponent<Engine::TextBlock>();
        // The price and the buyer refer to each other, so both are created before either link is
        // made. The spawner gets the price as well.
        auto* price = s.CreateObject("Price")->AddComponent<PhysicsMergeSystem::BuyMergableObjectCostData>();
        price->CostData = o.Cost;
        price->ObjBuyButton = buyer;
        spawner->BuyCostData = price;
        // One successful purchase does two things: it raises the buy count, which moves the price
        // on, and it spawns the part. With the default cost the first three purchases cost 100,
        // 150 and 200.
        buyer->OnBuySuccess.Add(price, &PhysicsMergeSystem::BuyMergableObjectCostData::IncrementBuyCount);
        buyer->OnBuySuccess.Add<PhysicsMergeSystem::MergableObjectSpawner>(
            spawner, [](PhysicsMergeSystem::MergableObjectSpawner& sp) { sp.SpawnObject(); }, "SpawnObject");
        assets.BuyerRef->SetValue(buyer);
        // Comes last with the panel because it takes the spawner, the buyer and the finished slot
        // list.
        if (o.WithTutorial) BuildGarageTutorial(s, assets, spawner, buyer, slots);
        if (o.WithPanel) BuildGaragePanel(s, assets);
    };
}

// Leaves Template unset and doesn't add the data to a library; MakeGarageAssets does both for its
// own parts, and other callers have to do it themselves.
PhysicsMergeSystem::MergableObjectData* CreatePartData(Engine::AssetRegistry& assets, MergableObjectCategory category,
                                                      int level, CarSystem::CarStat stat) {
    auto* data = assets.Create<PhysicsMergeSystem::MergableObjectData>(
        LevelName(std::string(PhysicsMergeSystem::CategoryName(category)), level));
    data->Level = level;
    data->Category = category;
    data->Stat = stat;
    return data;
}

// Looks through the running application, so call it again after a scene change: the raw pointers
// belong to the objects found at that moment.
Garage FindGarage(Engine::Application& app) {
    Garage g;
    g.Camera = Engine::Camera::Main();
    g.Table = app.FindFirst<PhysicsMergeSystem::MergeTable>();
    g.Spawner = app.FindFirst<PhysicsMergeSystem::MergableObjectSpawner>();
    g.Loader = app.FindFirst<PhysicsMergeSystem::MergableObjectLoader>();
    g.Price = app.FindFirst<PhysicsMergeSystem::BuyMergableObjectCostData>();
    g.Buyer = app.FindFirst<Vostrel::Scripts::UI::Buyer>();
    // Keyed by category, so if two slots share one, the later one found replaces the earlier. In a
    // garage without a car the maps stay empty and Garage::Slot and Garage::Linker throw.
    for (auto* slot : app.FindAll<PhysicsMergeSystem::StatHolder>()) g.SlotOf[slot->Category] = slot;
    for (auto* linker : app.FindAll<DragAndDropSystem::DraggableLinker>()) g.LinkerOf[linker->TargetCategory] = linker;
    return g;
}

// A missing list asset or a list without a value gives an empty result.
std::vector<PhysicsMergeSystem::MergableObject*> TableParts(const GarageAssets& assets) {
    std::vector<PhysicsMergeSystem::MergableObject*> out;
    if (!assets.TableList || !assets.TableList->Value()) return out;
    for (const auto& h : *assets.TableList->Value()) {
        // Handles whose part is gone are skipped, so the result can be shorter than the list and
        // its indices may differ from the list's.
        if (auto* p = h.Get()) out.push_back(p);
    }
    return out;
}

// Built on TableParts, so dead entries are left out here too. A level-1 body followed by a level-2
// wheel gives ("Body", 1), ("Wheel", 2).
std::vector<std::pair<std::string, int>> TableContents(const GarageAssets& assets) {
    std::vector<std::pair<std::string, int>> out;
    for (auto* p : TableParts(assets)) out.emplace_back(std::string(PhysicsMergeSystem::CategoryName(p->GetCategory())), p->GetLevel());
    return out;
}

// Searches the application and not the table list, which is why it also finds parts that are held
// or in a slot.
std::vector<PhysicsMergeSystem::MergableObject*> ActiveParts(Engine::Application& app) {
    return app.FindAll<PhysicsMergeSystem::MergableObject>();
}

// Takes back the offset at which a held part floats beyond the finger: for a target at z = 1 and
// an offset of 0.5 the pointer goes to z = 0.5. The target's height is ignored, as the point lies
// on the plane y = 0.
Engine::Vector3 PointerPointForHeldPart(Engine::Vector3 partTarget, float dragZOffset) {
    return {partTarget.x, 0.0f, partTarget.z - dragZOffset};
}

// Relies on the car standing at x = 0, y = 0, as the scene builder places it. The body's point is
// (0, 1, 4.5) by default.
Engine::Vector3 CarModelTop(const GarageOptions& options, MergableObjectCategory category) {
    return {ModelX(category), CAR_MODEL_HEIGHT, options.CarZ};
}

// Goes straight up in world space by half the box, 0.2 by default, so it fits a part resting flat
// on one of its faces. Pass the options the part was built with, or the height is off.
Engine::Vector3 PartTop(const PhysicsMergeSystem::MergableObject& part, const GarageOptions& options) {
    return part.GetTransform().Position() + Vector3(0.0f, options.PartSize * 0.5f, 0.0f);
}

}  // namespace Scenes
