// The save store's integer loader on arbitrary file bytes.
#include "fuzz/SaveLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Fuzz::FuzzSaveLoader(
        data, size, [](Engine::SaveStore& store, const std::string& key) { return store.LoadInt(key, -7); },
        [](Engine::SaveStore& store, const std::string& key, int value) { store.SaveInt(key, value); });
}
