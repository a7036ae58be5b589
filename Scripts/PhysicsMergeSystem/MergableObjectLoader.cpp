#include "Scripts/PhysicsMergeSystem/MergableObjectLoader.h"

#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Save/SaveStore.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawner.h"

namespace PhysicsMergeSystem {

std::vector<MergableObjectSaveData> MergableObjectLoader::ReadSavedList() {
    // A damaged table keeps every record that still reads, from one read of the file.
    return Engine::Saves().LoadReadableList<MergableObjectSaveData>(SAVE_KEY, [](int index) {
        Engine::Log::Warning(std::string(SKIPPED_RECORD_WARNING) + std::to_string(index));
    });
}

void MergableObjectLoader::OnFirstFrame() {
    auto* list = MergeAreaObjList.Get();
    // The restore and the subscription go ahead whatever an observer of the list throws.
    if (list) Engine::GuardWrite(this, [list] { list->ClearList(); });
    // Must stay ahead of the subscription: a save triggered by the cleared list would overwrite
    // the records before they are read.
    LoadObjList();
    if (list && !_subscribed) {
        list->OnValueChanged.Add(this, &MergableObjectLoader::SaveObjList);
        if (auto* tutorial = IsMergeTutorialActive.Get()) {
            // Remembers the starting state, so a tutorial already running now is still recognised
            // when it ends.
            _tutorialWasActive = tutorial->Value();
            tutorial->OnValueChanged.Add(this, &MergableObjectLoader::OnTutorialChanged);
        }
        _subscribed = true;
    }
}

void MergableObjectLoader::OnDisable() {
    if (!_subscribed) return;
    if (auto* list = MergeAreaObjList.Get()) list->OnValueChanged.Remove(this, &MergableObjectLoader::SaveObjList);
    if (auto* tutorial = IsMergeTutorialActive.Get()) {
        tutorial->OnValueChanged.Remove(this, &MergableObjectLoader::OnTutorialChanged);
    }
    _subscribed = false;
}

void MergableObjectLoader::LoadObjList() {
    const std::vector<MergableObjectSaveData> records = ReadSavedList();
    if (records.empty()) return;
    MergableObjectSpawner* spawner = Spawner.Get();
    if (!spawner) {
        Engine::Log::Error("MergableObjectLoader has no spawner", this);
        return;
    }
    // The first layer's worth of parts lands where the spawner puts it; each
    // further layer's worth comes down one part height higher, so a large
    // table piles up instead of every part starting inside the others.
    const float area = 4.0f * spawner->SpawnAreaSize.x * spawner->SpawnAreaSize.y;
    float areaUsed = 0.0f;
    float lift = 0.0f;
    float tallest = 0.0f;
    for (const MergableObjectSaveData& record : records) {
        MergableObject* part = spawner->SpawnObject(record);
        if (!part) continue;
        const Engine::Collider* collider = part->Object().GetComponentInChildren<Engine::Collider>();
        if (!collider) continue;
        const Engine::Vector3 size = collider->Bounds().Size();
        const float footprint = size.x * size.z;
        // (a thousandth to spare for the rounding of the sums)
        if (areaUsed > 0.0f && areaUsed + footprint > area * 1.001f) {
            lift += tallest;
            areaUsed = 0.0f;
            tallest = 0.0f;
        }
        areaUsed += footprint;
        if (size.y > tallest) tallest = size.y;
        if (lift > 0.0f) {
            Engine::Transform& t = part->GetTransform();
            t.SetPosition(t.Position() + Engine::Vector3(0.0f, lift, 0.0f));
        }
    }
}

void MergableObjectLoader::SaveObjList() {
    // While the tutorial runs the stored list stays as it was; without a tutorial reference saving
    // is not held back.
    if (auto* tutorial = IsMergeTutorialActive.Get(); tutorial && tutorial->Value()) return;
    std::vector<MergableObjectSaveData> records;
    if (auto* list = MergeAreaObjList.Get(); list && list->Value()) {
        for (const Engine::Handle<MergableObject>& h : *list->Value()) {
            // Handles whose part is gone are dropped: three entries with one dead give two
            // records.
            if (const MergableObject* part = h.Get()) records.emplace_back(part->GetLevel(), part->GetCategory());
        }
    }
    Engine::Saves().SaveList(SAVE_KEY, records);
}

void MergableObjectLoader::OnTutorialChanged() {
    auto* tutorial = IsMergeTutorialActive.Get();
    const bool active = tutorial && tutorial->Value();
    // Only the change from true to false counts. The value is already false by then, so
    // SaveObjList does not return early.
    const bool ended = _tutorialWasActive && !active;
    _tutorialWasActive = active;
    // The parts on the table at the end of the tutorial are kept.
    if (ended) SaveObjList();
}

}  // namespace PhysicsMergeSystem
