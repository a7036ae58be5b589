/*
 * Checks that a setter writes the one field that matches the type of its asset, and when it does
 * so: while the scene loads by default, on every enabling, or once before the first frame. The
 * tests configure the setter inside the scene building function, before it comes to life, and
 * listen to the asset beforehand, so that even the earliest write is counted. A table covers the
 * asset types with one shared test. The last tests use the race scene, where a setter field refers
 * to a car that can be absent or belong to a scene no longer loaded.
 */
#include "Vostrel/Scripts/ReferenceValue/ValueSetter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/BoxCollider.h"
#include "Scripts/CustomRefValues/BuyerRef.h"
#include "Scripts/CustomRefValues/CarControllerRef.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Scripts/CustomRefValues/MergeTableRef.h"
#include "Support/AppFixture.h"
#include "Support/RaceFixture.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/StringRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ReferenceValue/Vector2Ref.h"
#include "Vostrel/Scripts/ReferenceValue/Vector3Ref.h"

using Engine::LogLevel;
using Engine::SceneObject;
using Vostrel::Scripts::ReferenceValue::RefValue;
using Vostrel::Scripts::ReferenceValue::ValueSetter;
namespace RV = Vostrel::Scripts::ReferenceValue;

namespace {

class ValueSetterTest : public TestSupport::AppFixture {
protected:
    // Counts the notifications of `asset` from now on.
    void Watch(RefValue* asset) {
        asset->OnValueChanged.Add([this] { ++Notes; });
    }
    // Loads a scene holding one setter, configured by `configure` (which may add other objects).
    ValueSetter* LoadSetter(const std::function<void(Engine::Scene&, ValueSetter&)>& configure,
                            bool startActive = true) {
        ValueSetter* made = nullptr;
        LoadScene([&](Engine::Scene& s) {
            SceneObject* o = s.CreateObject("Setter");
            // Set before the component is added, so that with startActive false the setter never
            // gets an active moment in which it could write.
            o->SetActive(startActive);
            made = o->AddComponent<ValueSetter>();
            // Runs after the component exists but before it comes to life, so a write at creation
            // already finds the fields filled in.
            configure(s, *made);
        });
        return made;
    }

    // One total for all watched assets; each notification counts, even when the value stays the
    // same.
    int Notes = 0;
};

// ---- One write per asset type ----

struct TypeCase {
    // Becomes part of the test's name, so it must be unique and consist of letters and digits
    // only, as GoogleTest requires.
    std::string Name;
    // Makes the asset, configures the setter (adding what it refers to) and
    // returns a reader of the asset's value as text.
    std::function<std::function<std::string()>(ValueSetterTest&, Engine::Scene&, ValueSetter&)> Arrange;
    // Compared as text so that numbers, vectors and object names fit into one table.
    std::string Expected;
};
// Found by GoogleTest through the type of its argument; without it a failing case would be printed
// as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.Name; }

// Needs a running application, so it may be called only from within a test. The asset also becomes
// the setter's Reference, which the shared test relies on.
template <class A>
A* Asset(ValueSetterTest& t, ValueSetter& setter) {
    auto* a = Engine::Application::Current().Assets().Create<A>("Asset");
    setter.Reference = a;
    (void)t;
    return a;
}

// Stream output keeps six significant digits and drops trailing zeros, so 0.4f reads "0.4" and
// -7.0f reads "-7"; std::to_string would give "0.400000".
std::string Text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The table is built before any test or application exists. That works because it holds only
// functions, and these create their assets when a test calls them.
const TypeCase TYPE_CASES[] = {
    {"Int", [](ValueSetterTest& t, Engine::Scene&, ValueSetter& v) {
         auto* a = Asset<RV::IntRef>(t, v);
         v.IntValue = 7;
         v.FloatValue = 3.0f;  // the fields of other types are ignored
         return std::function<std::string()>([a] { return std::to_string(a->Value()); });
     }, "7"},
    {"FloatKeepsItsSign", [](ValueSetterTest& t, Engine::Scene&, ValueSetter& v) {
         auto* a = Asset<RV::FloatRef>(t, v);
         v.FloatValue = -7.0f;
         // A decoy: the expected -7 shows both that this field is not read and that a plain number
         // is not limited to 0..1.
         v.Float01Value = 0.5f;
         return std::function<std::string()>([a] { return Text(a->Value()); });
     }, "-7"},
    {"Float01Above1Gives1", [](ValueSetterTest& t, Engine::Scene&, ValueSetter& v) {
         auto* a = Asset<RV::Float01Ref>(t, v);
         v.Float01Value = 1.5f;
         // Lies within 0..1 on purpose: if the wrong field were read, the result would be 0.25 and
         // not the limited 1.
         v.FloatValue = 0.25f;
         return std::function<std::string()>([a] { return Text(a->Value()); });
     }, "1"},
    {"Float01Below0Gives0", [](ValueSetterTest& t, Engine::Scene&, ValueSetter& v) {
         auto* a = Asset<RV::Float01Ref>(t, v);
         v.Float01Value = -0.2f;
         return std::function<std::string()>([a] { return Text(a->Value()); });
     }, "0"},
    {"Float01Within", [](ValueSetterTest& t, Engine::Scene&, ValueSetter& v) {
         auto* a = Asset<RV::Float01Ref>(t, v);
         v.Float01Value = 0.4f;
         return std::function<std::string()>([a] { return Text(a->Value()); });
     }, "0.4"},
    {"Bool", [](ValueSetterTest& t, Engine::Scene&, ValueSetter& v) {
         auto* a = Asset<RV::BoolRef>(t, v);
         v.BoolValue = true;
         return std::function<std::string()>([a] { return std::string(a->Value() ? "true" : "false"); });
     }, "true"},
    {"Vector2", [](ValueSetterTest& t, Engine::Scene&, ValueSetter& v) {
         auto* a = Asset<RV::Vector2Ref>(t, v);
         v.Vector2Value = {1.0f, 2.0f};
         // Differs from the two-part vector in both shared parts, so taking x and y from here
         // would give "7,8".
         v.Vector3Value = {7.0f, 8.0f, 9.0f};
         return std::function<std::string()>([a] { return Text(a->Value().x) + "," + Text(a->Value().y); });
     }, "1,2"},
    {"Vector3", [](ValueSetterTest& t, Engine::Scene&, ValueSetter& v) {
         auto* a = Asset<RV::Vector3Ref>(t, v);
         v.Vector3Value = {1.0f, 2.0f, 3.0f};
         return std::function<std::string()>([a] {
             return Text(a->Value().x) + "," + Text(a->Value().y) + "," + Text(a->Value().z);
         });
     }, "1,2,3"},
    {"Transform", [](ValueSetterTest& t, Engine::Scene& s, ValueSetter& v) {
         auto* a = Asset<RV::TransformRef>(t, v);
         v.TransformValue = &s.CreateObject("Target")->GetTransform();
         // An absent value reads as "none", so a write that never happened fails the comparison
         // and does not crash the reader.
         return std::function<std::string()>([a] { return a->Value() ? a->Value()->Object().Name() : "none"; });
     }, "Target"},
    {"Buyer", [](ValueSetterTest& t, Engine::Scene& s, ValueSetter& v) {
         auto* a = Asset<CustomRefValue::BuyerRef>(t, v);
         v.BuyerValue = s.CreateObject("BuyButton")->AddComponent<Vostrel::Scripts::UI::Buyer>();
         return std::function<std::string()>([a] { return a->Value() ? a->Value()->Object().Name() : "none"; });
     }, "BuyButton"},
    {"MergeTable", [](ValueSetterTest& t, Engine::Scene& s, ValueSetter& v) {
         auto* a = Asset<CustomRefValue::MergeTableRef>(t, v);
         SceneObject* table = s.CreateObject("Table");
         auto* area = table->AddComponent<Engine::BoxCollider>(Engine::Vector3(1, 1, 1));
         auto* merge = table->AddComponent<PhysicsMergeSystem::MergeTable>();
         merge->AreaCollider = area;
         v.MergeTableValue = merge;
         return std::function<std::string()>([a] { return a->Value() ? a->Value()->Object().Name() : "none"; });
     }, "Table"},
};

// A suite of its own, because GoogleTest does not allow parameterised and plain tests under one
// fixture name.
class ValueSetterWrites : public ValueSetterTest, public ::testing::WithParamInterface<TypeCase> {};

INSTANTIATE_TEST_SUITE_P(Types, ValueSetterWrites, ::testing::ValuesIn(TYPE_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_P(ValueSetterWrites, TheMatchingFieldOnceAtCreation) {
    std::function<std::string()> read;
    LoadSetter([&](Engine::Scene& s, ValueSetter& v) {
        // Arrange has to come first, as it sets the Reference that is watched next. Both happen
        // before the setter is alive, so the single expected notification is its own write.
        read = GetParam().Arrange(*this, s, v);
        Watch(v.Reference.Get());
    });
    EXPECT_EQ(read(), GetParam().Expected);
    EXPECT_EQ(Notes, 1);
    // Further frames must not repeat the write.
    RunFrames(3);
    EXPECT_EQ(Notes, 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// ---- What is not written ----

TEST_F(ValueSetterTest, AssetsOfOtherTypesAreLeftAloneSilently) {
    auto* text = MakeAsset<RV::StringRef>("Text");
    // Written before the asset is watched, so this notification does not count and any later one
    // would have to come from a setter.
    text->SetValue(std::string("kept"));
    auto* list = MakeAsset<CustomRefValue::MergableObjectListRef>("List");
    Watch(text);
    Watch(list);
    LoadScene([&](Engine::Scene& s) {
        for (RefValue* asset : {static_cast<RefValue*>(text), static_cast<RefValue*>(list)}) {
            auto* v = s.CreateObject("Setter")->AddComponent<ValueSetter>();
            v->Reference = asset;
            // A filled field must not be converted for an asset of another type: the text stays
            // "kept" and does not become "3".
            v->IntValue = 3;
        }
    });
    RunFrames(2);
    EXPECT_EQ(Notes, 0);
    EXPECT_EQ(text->Value(), std::optional<std::string>("kept"));
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_TRUE(Logs().Entries().empty());
}

// Only SetOn is set. Unlike an observer, which logs an error without its Reference, a setter
// without one stays silent at each of the three moments.
TEST_F(ValueSetterTest, WithoutAnAssetNothingHappensAtAnyMoment) {
    LoadScene([&](Engine::Scene& s) {
        for (auto when : {ValueSetter::SetTime::Created, ValueSetter::SetTime::Enabled,
                          ValueSetter::SetTime::FirstFrame}) {
            s.CreateObject("Setter")->AddComponent<ValueSetter>()->SetOn = when;
        }
    });
    RunFrames(2);
    EXPECT_TRUE(Logs().Entries().empty());
}

// ---- When ----

TEST_F(ValueSetterTest, EnabledWritesOnEveryEnableFromTheFirstActivation) {
    auto* flag = MakeAsset<RV::BoolRef>("Flag");
    Watch(flag);
    ValueSetter* v = LoadSetter(
        [&](Engine::Scene&, ValueSetter& setter) {
            setter.Reference = flag;
            setter.SetOn = ValueSetter::SetTime::Enabled;
            setter.BoolValue = true;
        },
        false);
    RunFrames(2);
    EXPECT_EQ(Notes, 0) << "an object that starts inactive writes nothing";
    v->Object().SetActive(true);
    EXPECT_EQ(Notes, 1);
    EXPECT_TRUE(flag->Value());
    v->SetEnabled(false);
    v->SetEnabled(true);
    EXPECT_EQ(Notes, 2) << "the same value again notifies again";
}

TEST_F(ValueSetterTest, FirstFrameWritesBeforeTheFirstFrameOnly) {
    auto* number = MakeAsset<RV::IntRef>("Number");
    Watch(number);
    ValueSetter* v = LoadSetter([&](Engine::Scene&, ValueSetter& setter) {
        setter.Reference = number;
        setter.SetOn = ValueSetter::SetTime::FirstFrame;
        setter.IntValue = 4;
    });
    // Loading alone must not write; the value arrives with the first frame.
    EXPECT_EQ(Notes, 0);
    RunFrames(1);
    EXPECT_EQ(number->Value(), 4);
    // Enabling again and running two more frames gives no second write, so this moment comes once
    // per setter, not once per enabling.
    v->SetEnabled(false);
    v->SetEnabled(true);
    RunFrames(2);
    EXPECT_EQ(Notes, 1);
}

// ---- The car ----

class ValueSetterRaceTest : public TestSupport::RaceFixture {};

TEST_F(ValueSetterRaceTest, TheRaceScenePublishesItsCarAndResetsTheWin) {
    // The steps of loading are spelled out here because the old win has to be in the asset before
    // the scene comes to life.
    Assets = TestSupport::MakeRaceAssets(App());
    Assets.IsLevelWin->SetValue(true);  // left over from the last race
    TestSupport::SaveRaceCar(1, 1, 1);
    LoadScene(TestSupport::RaceSceneBuilder(Assets));
    // The car exists only once the scene is loaded, so the lookup has to follow LoadScene.
    R = TestSupport::FindRace(App());
    EXPECT_EQ(Assets.Car->Value(), R.Car);
    EXPECT_FALSE(Assets.IsLevelWin->Value());
}

TEST_F(ValueSetterRaceTest, ACarOfAnEarlierSceneReadsAsAbsent) {
    LoadRace();
    // Stops the test if the car was never published, since finding nothing later would then prove
    // nothing.
    ASSERT_EQ(Assets.Car->Value(), R.Car);
    // The new scene holds no setter, so nothing in it overwrites the asset. The asset outlives the
    // car and must read as null, not as a pointer to a destroyed object.
    App().RegisterScene(1, "Empty", [](Engine::Scene& s) { s.CreateObject("Nothing"); });
    App().LoadScene(1);
    RunFrames(2);
    EXPECT_EQ(Assets.Car->Value(), nullptr);
}

TEST_F(ValueSetterRaceTest, AnEmptyCarFieldEmptiesTheAssetAndNotifies) {
    LoadRace();
    int notes = 0;
    // Added after the race has loaded, so the scene's own writes are not counted.
    Assets.Car->OnValueChanged.Add([&notes] { ++notes; });
    SceneObject* o = App().CreateObject("ClearCar");
    // Kept inactive until Reference is set, so that the activation below, and not AddComponent,
    // brings the setter to life and triggers its write.
    o->SetActive(false);
    o->AddComponent<ValueSetter>()->Reference = Assets.Car;
    o->SetActive(true);
    // The setter's car field was never filled. An empty value is still written and announced,
    // whereas an empty Reference makes the setter do nothing.
    EXPECT_EQ(Assets.Car->Value(), nullptr);
    EXPECT_EQ(notes, 1);
}

}  // namespace
