// The game's kill trial's checker (scripts/crash-trials --game).
//
//   crash-game-check reference SCRIPT SEED OUT
//       plays SCRIPT headless with SEED in a fresh folder, exactly as
//       `merge-racer --headless --seed SEED --script SCRIPT` plays it, and
//       writes to OUT every state the save files were in at the end of a
//       frame, one JSON object (key -> file content) a line.
//   crash-game-check check FOLDER REFERENCE [--restarted]
//       opens FOLDER as a starting game does and checks it: every key loads
//       cleanly; every bought part exists exactly once (table or slot, merges
//       counted) and every purchase has its part; the balance is what the
//       races paid minus what the purchases cost as far as the saved level and
//       buy count say (within the race in progress); and, unless --restarted
//       (the game has been started on the folder since), the folder holds a
//       state the uninterrupted game had at the end of a frame, never a mix.
// Exit status 0 when all holds, 1 with one line per fault, 2 on a usage error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "App/PointerScript.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Math/MathUtil.h"
#include "Scenes/GameScenes.h"
#include "Support/SavedGame.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr float FRAME = 1.0f / 60.0f;
// merge-racer's frames after the script when --frames is not given.
constexpr long FRAMES_AFTER_SCRIPT = 60;

int FirstTierSpawns() { return Scenes::GameGarageOptions().Tiers.at(0).SpawnCount; }

// What the purchases before purchase number `buyCount` cost, at the garage's prices.
long long PurchasesCost(int buyCount) {
    static const Vostrel_Upgradables::Scripts::IncrementalValue cost = Scenes::GameGarageOptions().Cost;
    long long total = 0;
    for (int k = 1; k < buyCount && k < 100000; ++k) {
        const double price = Engine::Math::RoundHalfEven(static_cast<double>(cost.GetValueOnLevel(k)));
        total += price <= 0.0 ? 0 : static_cast<long long>(std::min(price, 2147483646.0));
    }
    return total;
}

// The money the races have paid by this state: the balance plus what was spent.
long long Earned(const TestSupport::SavedGame& game) { return game.Balance + PurchasesCost(game.BuyCount); }

// The game read from a reference state's files.
TestSupport::SavedGame GameOf(const Files& state) {
    const fs::path scratch = fs::temp_directory_path() / ("crash-game-state-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const auto& [key, bytes] : state) std::ofstream(scratch / key, std::ios::binary) << bytes;
    TestSupport::SavedGame game = TestSupport::ReadSavedGame(scratch, false);
    fs::remove_all(scratch);
    return game;
}

Files FilesIn(const fs::path& folder) { return TestSupport::ReadSavedGame(folder, false).Files; }

int Reference(const std::string& scriptFile, const std::string& seedText, const std::string& out) {
    std::ifstream in(scriptFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const App::PointerScriptResult script = App::ParsePointerScript(text);
    if (!in || !script.Error.empty()) {
        std::fprintf(stderr, "crash-game-check: %s: %s\n", scriptFile.c_str(), script.Error.c_str());
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("crash-game-reference-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    Engine::Log::SetEcho(false);
    std::vector<Files> states{Files{}};
    std::vector<std::string> faults;
    long long earnedBefore = 0;
    {
        Engine::ApplicationOptions options;
        options.DataFolder = folder;
        options.Headless = true;
        options.Seed = static_cast<std::uint32_t>(std::stoul(seedText));
        Engine::Application app(options);
        const Scenes::GameScenes scenes = Scenes::RegisterGameScenes(app);
        Scenes::PlayLog log(scenes);
        app.LoadSceneNow(Scenes::LOADING_SCENE);
        const auto frame = [&] {
            app.Frame(FRAME);
            log.Poll(app);
            Files now = FilesIn(folder);
            if (now == states.back()) return;
            // The money the races have paid only grows, and never while the garage runs:
            // a purchase saves the balance it leaves with its part and buy count.
            const TestSupport::SavedGame game = TestSupport::ReadSavedGame(folder, false);
            const long long earned = Earned(game);
            const bool inGarage = app.ActiveScene() && app.ActiveScene()->Name() == "Garage" && !app.PendingSceneLoad();
            if (earned < earnedBefore || (inGarage && earned != earnedBefore && states.size() > 1)) {
                faults.push_back("frame " + std::to_string(Engine::Time::FrameCount()) + ": the saved money says the races paid " +
                                 std::to_string(earned) + " after " + std::to_string(earnedBefore) + " (" +
                                 game.Summary() + ")");
            }
            earnedBefore = std::max(earnedBefore, earned);
            states.push_back(std::move(now));
        };
        for (const App::PointerStep& step : script.Steps) {
            App::QueuePointerStep(step, FRAME);
            while (Engine::ScriptedPointer::PendingFrames() > 0 && !app.IsQuitting()) frame();
        }
        for (long f = 0; f < FRAMES_AFTER_SCRIPT && !app.IsQuitting(); ++f) frame();
        app.Quit();
    }
    Files last = FilesIn(folder);
    if (last != states.back()) states.push_back(std::move(last));
    fs::remove_all(folder);

    for (const std::string& fault : faults) std::printf("crash-game-check: reference run: %s\n", fault.c_str());
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    for (const Files& state : states) file << nlohmann::json(state).dump() << "\n";
    std::printf("crash-game-check: %zu saved states\n", states.size());
    return file && faults.empty() ? 0 : 1;
}

int Check(const fs::path& folder, const std::string& referenceFile, bool restarted) {
    Engine::Log::SetEcho(false);
    std::vector<Files> reference;
    std::ifstream in(referenceFile, std::ios::binary);
    for (std::string line; std::getline(in, line);) reference.push_back(nlohmann::json::parse(line).get<Files>());
    if (reference.empty()) {
        std::fprintf(stderr, "crash-game-check: no reference states in %s\n", referenceFile.c_str());
        return 2;
    }
    // What the races had paid at each level in the uninterrupted game: at the
    // level's start, and after each pick-up of the race at that level.
    std::map<int, std::set<long long>> earnedAt;
    for (const Files& state : reference) {
        const TestSupport::SavedGame game = GameOf(state);
        earnedAt[game.Level].insert(Earned(game));
    }

    const TestSupport::SavedGame game = TestSupport::ReadSavedGame(folder, true);
    std::vector<std::string> faults;
    for (const std::string& complaint : game.Complaints) faults.push_back("does not load cleanly: " + complaint);
    // The merge tutorial's own parts are the tutorial's to save; say when it is under way.
    const std::string tutorial =
        game.RaceTutorialDone && !game.MergeTutorialDone ? " (the merge tutorial is under way)" : "";
    for (const std::string& fault : TestSupport::PartFaults(game, FirstTierSpawns())) faults.push_back(fault + tutorial);
    const long long earned = Earned(game);
    const auto paid = earnedAt.find(game.Level);
    if (paid == earnedAt.end()) {
        faults.push_back("level " + std::to_string(game.Level) + ": the game never reached it");
    } else if (!paid->second.count(earned)) {
        std::string amounts;
        for (long long amount : paid->second) amounts += " " + std::to_string(amount);
        faults.push_back("balance " + std::to_string(game.Balance) + " after " + std::to_string(game.Purchases()) +
                         " purchases (" + std::to_string(PurchasesCost(game.BuyCount)) + ") says the races paid " +
                         std::to_string(earned) + "; at level " + std::to_string(game.Level) + " they paid one of" +
                         amounts);
    }
    if (!restarted && std::find(reference.begin(), reference.end(), game.Files) == reference.end()) {
        // Name the keys that differ from the nearest state the game had.
        std::size_t best = 0;
        std::size_t fewest = static_cast<std::size_t>(-1);
        for (std::size_t i = 0; i < reference.size(); ++i) {
            std::set<std::string> keys;
            for (const auto& [k, v] : reference[i]) keys.insert(k);
            for (const auto& [k, v] : game.Files) keys.insert(k);
            std::size_t differ = 0;
            for (const std::string& k : keys) {
                const auto a = reference[i].find(k);
                const auto b = game.Files.find(k);
                differ += (a == reference[i].end()) != (b == game.Files.end()) ||
                          (a != reference[i].end() && b != game.Files.end() && a->second != b->second);
            }
            if (differ < fewest) {
                fewest = differ;
                best = i;
            }
        }
        std::string names;
        for (const auto& [k, v] : game.Files) {
            const auto a = reference[best].find(k);
            if (a == reference[best].end() || a->second != v) names += " " + k;
        }
        for (const auto& [k, v] : reference[best]) {
            if (!game.Files.count(k)) names += " " + k + "(missing)";
        }
        faults.push_back("a state the game never had at a frame's end; nearest differs in:" + names);
    }
    for (const std::string& fault : faults) std::printf("crash-game-check: %s\n", fault.c_str());
    if (faults.empty()) std::printf("crash-game-check: consistent: %s\n", game.Summary().c_str());
    return faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "reference") return Reference(args[1], args[2], args[3]);
    if ((args.size() == 3 || (args.size() == 4 && args[3] == "--restarted")) && args[0] == "check") {
        return Check(args[1], args[2], args.size() == 4);
    }
    std::fprintf(stderr,
                 "usage: crash-game-check reference SCRIPT SEED OUT\n"
                 "       crash-game-check check FOLDER REFERENCE [--restarted]\n");
    return 2;
}
