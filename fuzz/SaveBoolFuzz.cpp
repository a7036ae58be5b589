// The save store's flag loader on arbitrary file bytes.
#include "fuzz/SaveLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Fuzz::FuzzSaveLoader(
        data, size, [](Engine::SaveStore& store, const std::string& key) { return store.LoadBool(key, true); },
        [](Engine::SaveStore& store, const std::string& key, bool value) { store.SaveBool(key, value); });
}
