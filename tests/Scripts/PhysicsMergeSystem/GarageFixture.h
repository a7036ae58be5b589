#pragma once
// A fixture that loads the garage test scene and plays it with a finger.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Engine/Core/Transform.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Save/SaveStore.h"
#include "Support/AppFixture.h"
#include "Support/GarageScene.h"
#include "Support/PointerDriver.h"
#include "Support/RecordingHaptics.h"
#include "Support/ThrowingSubscriber.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace GarageTest {

using PhysicsMergeSystem::MergableObject;
using PhysicsMergeSystem::MergableObjectCategory;
using PhysicsMergeSystem::MergableObjectSaveData;

constexpr MergableObjectCategory BODY = MergableObjectCategory::Body;
constexpr MergableObjectCategory ENGINE = MergableObjectCategory::Engine;
constexpr MergableObjectCategory WHEEL = MergableObjectCategory::Wheel;

class GarageFixture : public TestSupport::AppFixture {
protected:
    // Unless a test expects them, errors logged while playing fail it.
    void TearDown() override {
        if (!ErrorsExpected) {
            for (const std::string& e : Logs().Texts(Engine::LogLevel::Error)) ADD_FAILURE() << "error logged: " << e;
        }
        AppFixture::TearDown();
    }
    bool ErrorsExpected = false;

    // Makes the assets of this application run and loads the garage; one frame runs.
    void LoadGarage(const TestSupport::GarageOptions& options = {}) {
        MakeAssets(options);
        LoadMadeGarage();
    }
    // The two halves of LoadGarage, for tests that touch the assets in between.
    void MakeAssets(const TestSupport::GarageOptions& options = {}) {
        Options = options;
        Assets = TestSupport::MakeGarageAssets(App(), options);
    }
    void LoadMadeGarage() {
        Haptic = TestSupport::RecordingHaptics::Install();
        VostrelHaptics::Scripts::Haptics::SetActive(true);
        LoadScene(TestSupport::GarageSceneBuilder(Assets));
        G = TestSupport::FindGarage(App());
        Pointer = std::make_unique<TestSupport::PointerDriver>(App());
        RunFrames(1);
    }

    // A subscriber that fails on every notification of the list, added after
    // everything the garage subscribed; its failures are expected.
    template <class List>
    TestSupport::ThrowingSubscriber* FailingObserverOf(List& list) {
        ErrorsExpected = true;
        if (!Thrower) {
            Engine::SceneObject* object = App().CreateObject("Thrower");
            App().KeepAcrossScenes(object);
            Thrower = object->AddComponent<TestSupport::ThrowingSubscriber>();
        }
        list.Add(Thrower, &TestSupport::ThrowingSubscriber::Throw);
        return Thrower;
    }
    // Every error logged is a failure of the thrower, logged with it; one per
    // call, except that an append creating the list reports only the first of
    // its two failed notifications.
    void ExpectOnlyThrowerFailures(int creatingAppends = 0) {
        ASSERT_NE(Thrower, nullptr);
        int failures = 0;
        for (const Engine::LogEntry& e : Logs().Entries()) {
            if (e.Level != Engine::LogLevel::Error) continue;
            ++failures;
            EXPECT_EQ(e.Text + " @ " + e.Context, std::string(TestSupport::ThrowingSubscriber::FAILURE) + " @ Thrower");
        }
        EXPECT_EQ(failures, Thrower->Calls - creatingAppends);
        EXPECT_GT(failures, 0);
    }

    // A part of the table at a point of the table top, left to settle there.
    MergableObject* PlacePart(MergableObjectCategory category, int level, Engine::Vector3 at, int settleFrames = 40) {
        MergableObject* part = G.Spawner->SpawnObject(MergableObjectSaveData(level, category));
        if (!part) return nullptr;
        part->GetTransform().SetPosition({at.x, Options.PartSize * 0.5f + 0.01f, at.z});
        RunFrames(settleFrames);
        return part;
    }

    // A part dropped into its slot, its drop tween run out.
    MergableObject* PartInSlot(MergableObjectCategory category, int level) {
        MergableObject* part = PlacePart(category, level, {0, 0, 0}, 5);
        if (!part) return nullptr;
        part->DropToArea(G.Slot(category));
        RunSeconds(0.5f);
        return part;
    }
    // Mesh and label shown.
    static bool Visible(const MergableObject& part) {
        const auto* mesh = part.Object().GetComponent<Engine::MeshRenderer>();
        return mesh && mesh->Enabled() && part.LevelLabel.Get() && part.LevelLabel->Object().ActiveSelf();
    }

    // A whole drag of the part until it floats above `partTarget`, then the release.
    void DragPartTo(MergableObject& part, Engine::Vector3 partTarget, int settleFrames = 40) {
        Pointer->Drag(TestSupport::PartTop(part, Options), TestSupport::PointerPointForHeldPart(partTarget), 12,
                      settleFrames);
    }
    // A whole drag of the part to the car model of a category, then the release.
    void DragPartToCar(MergableObject& part, MergableObjectCategory model, int settleFrames = 40) {
        Pointer->Drag(TestSupport::PartTop(part, Options), TestSupport::CarModelTop(Options, model), 12, settleFrames);
    }

    std::string FileBytes(const std::string& key) const {
        std::ifstream in(DataFolder() / key, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void WriteFile(const std::string& key, const std::string& bytes) const {
        std::filesystem::create_directories(DataFolder());
        std::ofstream out(DataFolder() / key, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string Bom(const std::string& json) { return "\xEF\xBB\xBF" + json; }

    int HapticCount(const std::string& call) const {
        int n = 0;
        for (const std::string& c : Haptic->Calls()) n += c == call ? 1 : 0;
        return n;
    }

    static int EventCount(const std::string& eventName) {
        int n = 0;
        for (const auto& record : Vostrel::Scripts::ScriptableEvent::GameEventLogs::Logs()) {
            n += record.EventName == eventName ? 1 : 0;
        }
        return n;
    }

    // The saved record text of a slot or table file, without the byte-order mark.
    std::string Saved(const std::string& key) const {
        std::string bytes = FileBytes(key);
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
        return bytes;
    }

    static bool Kinematic(const MergableObject& part) {
        const auto* body = part.Body.Get();
        return body && body->IsKinematic();
    }

    TestSupport::GarageOptions Options;
    TestSupport::GarageAssets Assets;
    TestSupport::Garage G;
    std::unique_ptr<TestSupport::PointerDriver> Pointer;
    std::shared_ptr<TestSupport::RecordingHaptics> Haptic;
    TestSupport::ThrowingSubscriber* Thrower = nullptr;
};

}  // namespace GarageTest
