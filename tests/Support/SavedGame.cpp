/*
 * Rebuilds a game's state from its save folder and checks that its parts add up. ReadSavedGame
 * copies the raw files first, and their names then decide which keys are loaded through the save
 * store, so a key without a file keeps the default from SavedGame. PartFaults works on the result
 * alone: it compares purchases with spawns, then the parts held with the parts spawned. Both sides
 * are counted in level-1 parts, which merging leaves unchanged.
 */
#include "Support/SavedGame.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "Engine/Core/Log.h"
#include "Engine/Save/SaveFiles.h"
#include "Engine/Save/SaveStore.h"

namespace TestSupport {
namespace {

namespace fs = std::filesystem;
using PhysicsMergeSystem::MergableObjectCategory;
using PhysicsMergeSystem::MergableObjectSaveData;

constexpr const char* SPAWN_PREFIX = "ObjSpawnData";

// Merging two parts of a level gives one of the next, so the worth doubles per level: level 1 is
// 1, level 3 is 4. An empty slot's level -1 counts as 0. Levels above 40 are capped at 2^40,
// because a corrupt level could otherwise shift past the width of the type, which is undefined.
long long Units(const MergableObjectSaveData& part) {
    if (part.Level < 1) return 0;
    if (part.Level > 40) return 1LL << 40;
    return 1LL << (part.Level - 1);
}

}  // namespace

long long SavedGame::PartUnits() const {
    long long units = 0;
    for (const MergableObjectSaveData& part : Table) units += Units(part);
    for (const auto& [name, part] : Slots) units += Units(part);
    return units;
}

// Three spawns at level 1 and two at level 2 give 3 * 1 + 2 * 2 = 7. The temporary record exists
// only to reuse Units.
long long SavedGame::SpawnedUnits() const {
    long long units = 0;
    for (const auto& [level, count] : Spawned) units += count * Units(MergableObjectSaveData(level, {}));
    return units;
}

std::string SavedGame::Summary() const {
    std::ostringstream out;
    out << "balance " << Balance << ", level " << Level << ", purchases " << Purchases() << ", spawns";
    // Written as count@level in ascending level order, so "3@1 2@2" means three level-1 spawns and
    // two level-2 spawns.
    for (const auto& [level, count] : Spawned) out << " " << count << "@" << level;
    out << ", table " << Table.size() << " parts, " << PartUnits() << " part units";
    return out.str();
}

SavedGame ReadSavedGame(const fs::path& folder, bool open) {
    SavedGame game;
    // The sink holds a reference to the local game, so it must be removed before the function
    // returns. The inner block destroys the store first, so that whatever the store logs up to its
    // end is still collected.
    const std::uint64_t sink = Engine::Log::AddSink([&game](const Engine::LogEntry& entry) {
        if (entry.Level != Engine::LogLevel::Info) game.Complaints.push_back(entry.Text);
    });
    {
        Engine::SaveStore saves(folder);
        if (open && saves.Open().Status != Engine::SaveStore::OpenStatus::Opened) {
            game.Complaints.push_back("the store cannot open the folder: " + saves.OpenState().Reason);
        }
        // With the error code passed in, a folder that cannot be listed gives an empty loop
        // instead of an exception, and the state keeps its defaults.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (Engine::SaveFiles::IsReservedName(name) || name == "analytics.jsonl") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            game.Files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (const auto& [name, bytes] : game.Files) {
            (void)bytes;
            // rfind with position 0 matches only at the start of the name, so this is a prefix
            // test.
            if (name.rfind(SPAWN_PREFIX, 0) == 0) {
                const std::string digits = name.substr(std::string(SPAWN_PREFIX).size());
                // One to three digits and nothing else: std::stoi can then neither throw nor
                // overflow. "ObjSpawnData12" gives level 12, while a bare "ObjSpawnData" is passed
                // over.
                if (!digits.empty() && digits.size() < 4 && digits.find_first_not_of("0123456789") == std::string::npos) {
                    game.Spawned[std::stoi(digits)] = saves.LoadInt(name, 0);
                }
            }
        }
        const auto has = [&](const char* key) { return game.Files.count(key) != 0; };
        if (has("Balance_Money")) game.Balance = saves.LoadInt("Balance_Money", 0);
        if (has("CurrentLevel")) game.Level = saves.LoadInt("CurrentLevel", 1);
        if (has("BuyObjectCostData")) game.BuyCount = saves.LoadInt("BuyObjectCostData", 1);
        if (has("IsRaceSceneTutorialComplete")) game.RaceTutorialDone = saves.LoadBool("IsRaceSceneTutorialComplete", false);
        if (has("IsMergeSceneTutorialComplete")) {
            game.MergeTutorialDone = saves.LoadBool("IsMergeSceneTutorialComplete", false);
        }
        if (has("MergeAreaObjList")) game.Table = saves.LoadList("MergeAreaObjList", std::vector<MergableObjectSaveData>{});
        // A slot whose file does not exist gets no entry in Slots at all, so look it up with find
        // or count rather than expect a level -1 record.
        for (const char* slot : {"Body", "Engine", "Wheel"}) {
            const std::string key = std::string(slot) + "_Level_";
            if (has(key.c_str())) game.Slots[slot] = saves.LoadRecord(key, MergableObjectSaveData(-1, {}));
        }
    }
    Engine::Log::RemoveSink(sink);
    return game;
}

std::vector<std::string> PartFaults(const SavedGame& game, int firstTierSpawns) {
    std::vector<std::string> faults;
    int spawns = 0;
    for (const auto& [level, count] : game.Spawned) spawns += count;
    const auto firstTier = game.Spawned.find(1);
    // True once a tier other than the first has spawned, or the first tier has reached its full
    // count. With firstTierSpawns 10, both {1: 10} and {1: 4, 2: 1} count as raised. From then on
    // the parts held may be worth more than the spawns recorded, so only a loss is a fault.
    const bool raised = spawns > (firstTier != game.Spawned.end() ? firstTier->second : 0) ||
                        (firstTier != game.Spawned.end() && firstTier->second >= firstTierSpawns);
    // The merge tutorial gives one part without a purchase.
    if (spawns < game.Purchases()) {
        faults.push_back("purchases without their parts: " + std::to_string(game.Purchases()) + " purchases, " +
                         std::to_string(spawns) + " spawns");
    } else if (spawns > game.Purchases() + 1) {
        faults.push_back("parts without purchases: " + std::to_string(game.Purchases()) + " purchases, " +
                         std::to_string(spawns) + " spawns");
    }
    // Four level-1 spawns merged into one level-3 part balance: 4 held, 4 brought.
    const long long held = game.PartUnits();
    const long long brought = game.SpawnedUnits();
    if (held < brought) {
        faults.push_back("parts lost: the table and the slots hold " + std::to_string(held) + " level-1 parts of the " +
                         std::to_string(brought) + " the spawns brought");
    } else if (held > brought && !raised) {
        faults.push_back("parts made from nothing: the table and the slots hold " + std::to_string(held) +
                         " level-1 parts, the spawns brought " + std::to_string(brought));
    }
    return faults;
}

}  // namespace TestSupport
