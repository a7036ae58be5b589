// The save store's record loader, with the game's part record, on arbitrary file bytes.
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "fuzz/SaveLoaderFuzz.h"

using PhysicsMergeSystem::MergableObjectCategory;
using PhysicsMergeSystem::MergableObjectSaveData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Fuzz::FuzzSaveLoader(
        data, size,
        [](Engine::SaveStore& store, const std::string& key) {
            return store.LoadRecord(key, MergableObjectSaveData(-3, MergableObjectCategory::Engine));
        },
        [](Engine::SaveStore& store, const std::string& key, const MergableObjectSaveData& value) {
            store.SaveRecord(key, value);
        });
}
