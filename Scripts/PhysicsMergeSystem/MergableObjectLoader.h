#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"

namespace CustomRefValue {
class MergableObjectListRef;
}

namespace PhysicsMergeSystem {

class MergableObjectSpawner;

// Restores the parts of the table when the garage opens and saves the table
// list (one part record per part, in list order; positions are not kept) on
// every change of it outside the merge tutorial, and once when the tutorial
// ends.
//
// Each restored part lands at a random point of the spawn area. As many parts
// as the area holds side by side come down at the spawner's height; each
// further such layer of parts comes down one part height above the last, so
// a table of thousands of parts piles up instead of every part starting
// inside the others (which costs the physics the square of the parts).
//
// A damaged save is read as far as it goes: records that cannot be read are
// skipped with a warning, and a record without part data is skipped by the
// spawner.
class MergableObjectLoader : public Engine::Component {
public:
    static constexpr const char* SAVE_KEY = "MergeAreaObjList";
    static constexpr const char* SKIPPED_RECORD_WARNING = "Unreadable table part record skipped: ";

    Engine::Handle<CustomRefValue::MergableObjectListRef> MergeAreaObjList;
    Engine::Handle<MergableObjectSpawner> Spawner;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsMergeTutorialActive;

    void LoadObjList();
    void SaveObjList();

    // The records under SAVE_KEY: the save store's reading, or for a file it
    // cannot read, every record that can still be read from it.
    static std::vector<MergableObjectSaveData> ReadSavedList();

protected:
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void OnTutorialChanged();

    bool _subscribed = false;
    bool _tutorialWasActive = false;
};

}  // namespace PhysicsMergeSystem
