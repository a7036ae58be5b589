#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"

namespace TestSupport {

// The game's state as its save files hold it, read through a save store as
// the game reads it. Used by the tests that play the game and by the game's
// kill trial (fuzz/GameCrashCheck.cpp), so it needs no test framework.
struct SavedGame {
    // Every file of a key, by key (the store's own files and the analytics
    // log are not keys).
    std::map<std::string, std::string> Files;
    // Warnings and errors logged while the keys were read.
    std::vector<std::string> Complaints;

    int Balance = 0;
    int Level = 1;     // "CurrentLevel", 1 when never saved
    int BuyCount = 1;  // the number of the next purchase
    bool RaceTutorialDone = false;
    bool MergeTutorialDone = false;
    std::vector<PhysicsMergeSystem::MergableObjectSaveData> Table;
    // "Body", "Engine", "Wheel": the slot's record; level -1 when empty.
    std::map<std::string, PhysicsMergeSystem::MergableObjectSaveData> Slots;
    // Spawns made per spawn-tier level ("ObjSpawnData<level>").
    std::map<int, int> Spawned;

    // Purchases made so far.
    int Purchases() const { return BuyCount - 1; }
    // The parts of the table and the slots in level-1 parts (a level-n part
    // is made of 2^(n-1) of them by merging).
    long long PartUnits() const;
    // The level-1 parts the spawns brought.
    long long SpawnedUnits() const;
    std::string Summary() const;
};

// Reads the folder. With `open` the store is opened first, as a starting game
// opens it (finishing or discarding an interrupted group, clearing leftovers).
SavedGame ReadSavedGame(const std::filesystem::path& folder, bool open);

// What must hold in every saved state of the game, whatever moment it was
// saved at: every part bought (or given by the merge tutorial) exists exactly
// once, on the table or in a slot, merges counted; every purchase spawned its
// part. Empty when all holds, else one line per fault. `firstTierSpawns` is
// the spawn count that completes the first tier (beyond it parts are raised
// to the next tier's level, which counts only as at least).
std::vector<std::string> PartFaults(const SavedGame& game, int firstTierSpawns);

}  // namespace TestSupport
