// The save store's list loader, with the game's part record, on arbitrary file bytes.
#include <vector>

#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "fuzz/SaveLoaderFuzz.h"

using PhysicsMergeSystem::MergableObjectCategory;
using PhysicsMergeSystem::MergableObjectSaveData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Fuzz::FuzzSaveLoader(
        data, size,
        [](Engine::SaveStore& store, const std::string& key) {
            // The default holds one record and is not an empty list: if the loader hands it back,
            // the save and the reload that follow still have a record to carry, one with a
            // negative number in it.
            return store.LoadList(key, std::vector<MergableObjectSaveData>{
                                           MergableObjectSaveData(-3, MergableObjectCategory::Wheel)});
        },
        [](Engine::SaveStore& store, const std::string& key, const std::vector<MergableObjectSaveData>& value) {
            store.SaveList(key, value);
        });
}
