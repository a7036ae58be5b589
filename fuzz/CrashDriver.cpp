// The kill trial's driver (scripts/crash-trials).
//
//   crash-driver run FOLDER    saves rounds 1, 2, 3, ... into FOLDER until it is killed
//   crash-driver check FOLDER  opens the store on FOLDER as the game does and checks it
//
// Round n saves, in this order: TrialCount = n, TrialTable = a list of 100
// part records (record i: level n + i, category (n + i) mod 3), TrialSlot =
// one record (level n, category n mod 3), TrialNegative = -n, TrialFlag =
// n is odd. Odd rounds save key by key; even rounds save as one group, as a
// frame of the game does. A run continues from the round the folder holds.
//
// Since every save replaces its file whole, a kill at any moment leaves each
// key at the new round or the one before: the check requires every key to
// load cleanly as the value of a round, the rounds to be the same or one less
// along the write order, every key to hold the newest round when that round
// was saved as a group, and, once the store is open, no file in the folder
// but the keys' own (and the store's lock). Exit status 0 when all holds,
// 1 with one line per fault otherwise, 2 on a usage error.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Save/SaveStore.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"

namespace {

using PhysicsMergeSystem::MergableObjectCategory;
using PhysicsMergeSystem::MergableObjectSaveData;

constexpr int TABLE_SIZE = 100;
constexpr const char* COUNT_KEY = "TrialCount";
constexpr const char* TABLE_KEY = "TrialTable";
constexpr const char* SLOT_KEY = "TrialSlot";
constexpr const char* NEGATIVE_KEY = "TrialNegative";
constexpr const char* FLAG_KEY = "TrialFlag";
// In write order.
const std::vector<std::string> KEYS{COUNT_KEY, TABLE_KEY, SLOT_KEY, NEGATIVE_KEY, FLAG_KEY};

MergableObjectCategory CategoryOf(long long n) { return static_cast<MergableObjectCategory>(n % 3); }

MergableObjectSaveData SlotRecord(int n) { return MergableObjectSaveData(n, CategoryOf(n)); }

std::vector<MergableObjectSaveData> TableRecords(int n) {
    std::vector<MergableObjectSaveData> records;
    for (int i = 0; i < TABLE_SIZE; ++i) records.emplace_back(n + i, CategoryOf(static_cast<long long>(n) + i));
    return records;
}

Engine::ApplicationOptions OptionsFor(const std::filesystem::path& folder) {
    Engine::ApplicationOptions options;
    options.DataFolder = folder;
    options.Headless = true;
    return options;
}

int Run(const std::filesystem::path& folder) {
    // A failing save is a fault of the trial: say so and stop, so the script sees an exit instead of a kill.
    Engine::Log::AddSink([](const Engine::LogEntry& entry) {
        if (entry.Level != Engine::LogLevel::Error) return;
        std::fprintf(stderr, "crash-driver: %s\n", entry.Text.c_str());
        std::_Exit(1);
    });
    Engine::Application app(OptionsFor(folder));
    Engine::SaveStore& saves = app.Saves();
    int n = saves.HasKey(COUNT_KEY) ? saves.LoadInt(COUNT_KEY, 0) : 0;
    if (n < 1) n = 1;
    for (;; ++n) {
        if (n > INT_MAX - TABLE_SIZE) return 0;  // out of rounds
        std::optional<Engine::SaveStore::Group> group;
        if (n % 2 == 0) group.emplace(saves);
        saves.SaveInt(COUNT_KEY, n);
        saves.SaveList(TABLE_KEY, TableRecords(n));
        saves.SaveRecord(SLOT_KEY, SlotRecord(n));
        saves.SaveInt(NEGATIVE_KEY, -n);
        saves.SaveBool(FLAG_KEY, n % 2 == 1);
    }
}

// Tells which rounds could have left the key as it is (only round 0 for a
// missing file; none for a value no round writes).
using RoundTest = std::function<bool(int)>;

RoundTest RoundsOf(Engine::SaveStore& saves, const std::string& key) {
    if (!saves.HasKey(key)) return [](int n) { return n == 0; };
    if (key == COUNT_KEY) {
        const int v = saves.LoadInt(key, INT_MIN);
        return [v](int n) { return n > 0 && n == v; };
    }
    if (key == NEGATIVE_KEY) {
        const int v = saves.LoadInt(key, INT_MIN);
        return [v](int n) { return n > 0 && -n == v; };
    }
    if (key == SLOT_KEY) {
        const MergableObjectSaveData r = saves.LoadRecord(key, MergableObjectSaveData(INT_MIN, MergableObjectCategory::Body));
        return [r](int n) { return n > 0 && r == SlotRecord(n); };
    }
    if (key == TABLE_KEY) {
        const std::vector<MergableObjectSaveData> records = saves.LoadList(key, std::vector<MergableObjectSaveData>{});
        return [records](int n) { return n > 0 && records == TableRecords(n); };
    }
    const bool odd = saves.LoadBool(key, false);
    return [odd](int n) { return n > 0 && (n % 2 == 1) == odd; };
}

int Check(const std::filesystem::path& folder) {
    int complaints = 0;
    std::string firstComplaint;
    Engine::Log::SetEcho(false);
    const std::uint64_t sink = Engine::Log::AddSink([&](const Engine::LogEntry& entry) {
        if (entry.Level == Engine::LogLevel::Info) return;
        if (complaints++ == 0) firstComplaint = entry.Text;
    });

    std::vector<std::string> faults;
    std::string summary;
    {
        Engine::Application app(OptionsFor(folder));
        Engine::SaveStore& saves = app.Saves();
        if (complaints > 0) faults.push_back("opening the store complained: " + firstComplaint);

        // The newest round is the first key's; along the write order each key
        // holds the round of the key before it or one less, and no key is
        // more than one round behind the newest.
        const int newest = saves.HasKey(COUNT_KEY) ? saves.LoadInt(COUNT_KEY, 0) : 0;
        int previous = newest;
        for (const std::string& key : KEYS) {
            complaints = 0;
            const RoundTest holds = RoundsOf(saves, key);
            if (complaints > 0) {
                faults.push_back(key + ": does not load cleanly: " + firstComplaint);
                break;
            }
            int round = -1;
            for (int n : {previous, previous - 1}) {
                if (round < 0 && n >= 0 && n >= newest - 1 && holds(n)) round = n;
            }
            if (round < 0) {
                faults.push_back(key + ": holds neither round " + std::to_string(previous) + " nor the one before");
                break;
            }
            if (newest > 0 && newest % 2 == 0 && round != newest) {
                faults.push_back(key + ": holds round " + std::to_string(round) + " of a group that saved round " +
                                 std::to_string(newest));
                break;
            }
            previous = round;
            summary += " " + key + "=" + std::to_string(round);
        }
    }

    Engine::Log::RemoveSink(sink);

    // What the open store left in the folder.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        bool known = name.find("lock") != std::string::npos;
        for (const std::string& key : KEYS) known = known || name == key;
        if (!known) faults.push_back("file left in the save folder: " + name);
    }

    for (const std::string& fault : faults) std::printf("crash-driver: %s\n", fault.c_str());
    if (faults.empty()) std::printf("crash-driver: consistent:%s\n", summary.c_str());
    return faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "run" && std::string(argv[1]) != "check")) {
        std::fprintf(stderr, "usage: crash-driver run|check FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    return std::string(argv[1]) == "run" ? Run(folder) : Check(folder);
}
