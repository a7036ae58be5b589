#pragma once
// The body shared by the save loader harnesses: the fuzz bytes become a key's
// file, the store loads it as one kind of value, and whatever it returns must
// save and load back as the same value without a complaint, leaving no file
// behind but the two keys' own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Save/SaveStore.h"
#include "fuzz/FuzzSupport.h"

namespace Fuzz {

inline constexpr const char* FUZZED_KEY = "Fuzzed";
inline constexpr const char* WRITTEN_KEY = "Written";

// load(store, key) returns the loaded value; save(store, key, value) writes it.
template <class Load, class Save>
int FuzzSaveLoader(const std::uint8_t* data, std::size_t size, Load load, Save save) {
    static QuietLog log;
    ClearScratchFolder();
    WriteFile(ScratchFolder() / FUZZED_KEY, data, size);
    {
        Engine::SaveStore store(ScratchFolder());
        const auto value = load(store, FUZZED_KEY);
        log.Reset();
        save(store, WRITTEN_KEY, value);
        if (log.Complaints() > 0) Fail("saving a loaded value complained: " + log.First());
        const auto again = load(store, WRITTEN_KEY);
        if (log.Complaints() > 0) Fail("a saved value does not load cleanly: " + log.First());
        if (!(again == value)) Fail("a saved value loads back as another value");
    }
    for (const std::string& name : FileNames(ScratchFolder())) {
        if (name != FUZZED_KEY && name != WRITTEN_KEY && !IsLockFile(name)) Fail("file left in the folder: " + name);
    }
    return 0;
}

}  // namespace Fuzz
