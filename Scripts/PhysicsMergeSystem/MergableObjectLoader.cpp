#include "Scripts/PhysicsMergeSystem/MergableObjectLoader.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Save/SaveStore.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawner.h"

namespace PhysicsMergeSystem {
namespace {

// The records of a list file the save store could not read as a whole: every
// complete element of the top-level array, up to where the text breaks off.
std::vector<MergableObjectSaveData> Salvage(const std::filesystem::path& file) {
    std::vector<MergableObjectSaveData> records;
    std::ifstream in(file, std::ios::binary);
    if (!in) return records;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);

    bool topIsArray = false;
    int index = 0;
    auto onEvent = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (depth == 0 && event == Event::array_start) topIsArray = true;
        if (!topIsArray || depth != 1) return true;
        const bool elementEnd = event == Event::object_end || event == Event::array_end || event == Event::value;
        if (!elementEnd) return true;
        MergableObjectSaveData record;
        bool ok = parsed.is_object();
        if (ok) {
            try {
                ok = ReadSaveJson(parsed, record);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (ok) {
            records.push_back(record);
        } else {
            Engine::Log::Warning(std::string(MergableObjectLoader::SKIPPED_RECORD_WARNING) + std::to_string(index));
        }
        ++index;
        return false;  // the element itself is not kept in the parsed result
    };
    const nlohmann::json ignored = nlohmann::json::parse(text, onEvent, false);
    (void)ignored;
    return records;
}

}  // namespace

std::vector<MergableObjectSaveData> MergableObjectLoader::ReadSavedList() {
    Engine::SaveStore& saves = Engine::Saves();
    // A marker no well-formed save produces, to tell "unreadable" from a list.
    const std::vector<MergableObjectSaveData> unreadable{MergableObjectSaveData(INT_MIN, MergableObjectCategory::Body)};
    std::vector<MergableObjectSaveData> records = saves.LoadList(SAVE_KEY, unreadable);
    if (records != unreadable) return records;
    if (!saves.HasKey(SAVE_KEY)) return {};
    return Salvage(saves.Folder() / SAVE_KEY);
}

void MergableObjectLoader::OnFirstFrame() {
    auto* list = MergeAreaObjList.Get();
    // The restore and the subscription go ahead whatever an observer of the list throws.
    if (list) Engine::GuardWrite(this, [list] { list->ClearList(); });
    LoadObjList();
    if (list && !_subscribed) {
        list->OnValueChanged.Add(this, &MergableObjectLoader::SaveObjList);
        if (auto* tutorial = IsMergeTutorialActive.Get()) {
            _tutorialWasActive = tutorial->Value();
            tutorial->OnValueChanged.Add(this, &MergableObjectLoader::OnTutorialChanged);
        }
        _subscribed = true;
    }
}

void MergableObjectLoader::OnDisable() {
    if (!_subscribed) return;
    if (auto* list = MergeAreaObjList.Get()) list->OnValueChanged.Remove(this, &MergableObjectLoader::SaveObjList);
    if (auto* tutorial = IsMergeTutorialActive.Get()) {
        tutorial->OnValueChanged.Remove(this, &MergableObjectLoader::OnTutorialChanged);
    }
    _subscribed = false;
}

void MergableObjectLoader::LoadObjList() {
    const std::vector<MergableObjectSaveData> records = ReadSavedList();
    if (records.empty()) return;
    MergableObjectSpawner* spawner = Spawner.Get();
    if (!spawner) {
        Engine::Log::Error("MergableObjectLoader has no spawner", this);
        return;
    }
    for (const MergableObjectSaveData& record : records) spawner->SpawnObject(record);
}

void MergableObjectLoader::SaveObjList() {
    if (auto* tutorial = IsMergeTutorialActive.Get(); tutorial && tutorial->Value()) return;
    std::vector<MergableObjectSaveData> records;
    if (auto* list = MergeAreaObjList.Get(); list && list->Value()) {
        for (const Engine::Handle<MergableObject>& h : *list->Value()) {
            if (const MergableObject* part = h.Get()) records.emplace_back(part->GetLevel(), part->GetCategory());
        }
    }
    Engine::Saves().SaveList(SAVE_KEY, records);
}

void MergableObjectLoader::OnTutorialChanged() {
    auto* tutorial = IsMergeTutorialActive.Get();
    const bool active = tutorial && tutorial->Value();
    const bool ended = _tutorialWasActive && !active;
    _tutorialWasActive = active;
    // The parts on the table at the end of the tutorial are kept.
    if (ended) SaveObjList();
}

}  // namespace PhysicsMergeSystem
