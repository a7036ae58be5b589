// A garage started on fuzzed save files: it must come up, be played a little
// (a purchase, a drag of one part onto another, a drop into a slot, a focus
// change) and quit without a crash, and every file it wrote must load back
// cleanly.
//
// Input: the contents of the garage's save files, in the order of SAVES,
// separated by NUL bytes; an empty or absent piece leaves that file out.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Transform.h"
#include "Engine/Save/SaveStore.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "Support/GarageScene.h"
#include "Support/PointerDriver.h"
#include "fuzz/FuzzSupport.h"

namespace {

using PhysicsMergeSystem::MergableObject;
using PhysicsMergeSystem::MergableObjectSaveData;

enum class Kind { Int, Record, List };

struct SaveFile {
    const char* Key;
    Kind Type;
};

// Every file the garage reads or writes.
constexpr std::array<SaveFile, 8> SAVES{{
    {"MergeAreaObjList", Kind::List},
    {"Body_Level_", Kind::Record},
    {"Wheel_Level_", Kind::Record},
    {"Engine_Level_", Kind::Record},
    {"Balance_Money", Kind::Int},
    {"BuyObjectCostData", Kind::Int},
    {"ObjSpawnData1", Kind::Int},
    {"ObjSpawnData2", Kind::Int},
}};

// The stamp of the fuzzed files, so that a file the garage wrote is told by its time.
const std::filesystem::file_time_type FUZZED_TIME = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1000);

void WriteFuzzedFiles(std::string_view input) {
    const std::filesystem::path& folder = Fuzz::ScratchFolder();
    for (const SaveFile& save : SAVES) {
        const std::size_t end = std::min(input.find('\0'), input.size());
        const std::string_view bytes = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
        if (bytes.empty()) continue;
        Fuzz::WriteFile(folder / save.Key, bytes);
        std::error_code ec;
        std::filesystem::last_write_time(folder / save.Key, FUZZED_TIME, ec);
        if (ec) Fuzz::Fail("cannot stamp " + std::string(save.Key) + ": " + ec.message());
    }
}

void PlayTheGarage() {
    Engine::ApplicationOptions options;
    options.DataFolder = Fuzz::ScratchFolder();
    options.Seed = 12345;
    options.Headless = true;
    Engine::Application app(options);
    const TestSupport::GarageAssets assets = TestSupport::MakeGarageAssets(app);
    app.RegisterScene(0, "Garage", TestSupport::GarageSceneBuilder(assets));
    app.LoadSceneNow(0);
    const TestSupport::Garage garage = TestSupport::FindGarage(app);
    TestSupport::PointerDriver pointer(app);
    pointer.Hold(2);

    if (garage.Buyer) garage.Buyer->AttemptToBuy();
    pointer.Hold(30);

    std::vector<MergableObject*> parts = TestSupport::TableParts(assets);
    if (parts.size() >= 2) {
        pointer.Drag(TestSupport::PartTop(*parts[0], assets.Options),
                     TestSupport::PointerPointForHeldPart(parts[1]->GetTransform().Position()), 6, 10);
        pointer.HoldSeconds(assets.Options.MergeDelay + 0.1f);
    }
    parts = TestSupport::TableParts(assets);
    if (!parts.empty()) {
        MergableObject* part = parts.back();
        if (auto it = garage.SlotOf.find(part->GetCategory()); it != garage.SlotOf.end()) {
            part->DropToArea(it->second);
            pointer.HoldSeconds(0.5f);
        }
    }
    // Away and back, then the player quits.
    app.SetFocus(false);
    app.SetFocus(true);
    pointer.Hold(1);
    app.Quit();
}

// Loads one written file by its kind; true when the store had nothing to say.
bool LoadsCleanly(Engine::SaveStore& store, const SaveFile& save, Fuzz::QuietLog& log) {
    log.Reset();
    switch (save.Type) {
        case Kind::Int: (void)store.LoadInt(save.Key, 0); break;
        case Kind::Record: (void)store.LoadRecord(save.Key, MergableObjectSaveData{}); break;
        case Kind::List: (void)store.LoadList(save.Key, std::vector<MergableObjectSaveData>{}); break;
    }
    return log.Complaints() == 0;
}

void CheckWrittenFiles(Fuzz::QuietLog& log) {
    const std::filesystem::path& folder = Fuzz::ScratchFolder();
    Engine::SaveStore store(folder);
    for (const std::string& name : Fuzz::FileNames(folder)) {
        if (Fuzz::IsLockFile(name)) continue;
        const SaveFile* save = nullptr;
        for (const SaveFile& s : SAVES) {
            if (name == s.Key) save = &s;
        }
        if (!save) Fuzz::Fail("unexpected file in the save folder: " + name);
        std::error_code ec;
        const auto written = std::filesystem::last_write_time(folder / name, ec);
        if (ec) Fuzz::Fail("cannot read the time of " + name + ": " + ec.message());
        if (written == FUZZED_TIME) continue;
        if (!LoadsCleanly(store, *save, log)) Fuzz::Fail("a file the garage wrote does not load: " + name + ": " + log.First());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fuzz::QuietLog log;
    Fuzz::ClearScratchFolder();
    WriteFuzzedFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    PlayTheGarage();
    CheckWrittenFiles(log);
    return 0;
}
