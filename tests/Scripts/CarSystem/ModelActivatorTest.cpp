// Level models switched by a level value: which model is shown and reported
// active, the first-frame level, following the level while enabled, the
// models' new parent and a car built with gaps.
#include "Scripts/CarSystem/ModelActivator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Primitives.h"
#include "Support/AppFixture.h"
#include "Support/ThrowingSubscriber.h"

namespace {

using CarSystem::ModelActivator;
using Engine::SceneObject;
using Engine::Vector3;
using Vostrel::Scripts::ReferenceValue::IntRef;

class ModelActivatorTest : public TestSupport::AppFixture {
protected:
    // Tests fill this by position: {3, false, 1, true, false} means three models, no primitive,
    // level 1, reparenting on and no target. Inserting or reordering fields can change what those
    // calls mean while they still compile, so new fields belong at the end.
    struct Setup {
        int ModelCount = 5;
        bool WithPrimitive = false;
        int StartLevel = 1;
        bool SetModelsParent = false;
        bool WithParentTarget = true;
        bool WithLevel = true;
    };

    // An activator on "Car" with ModelCount level models "M1".."Mn" (boxes)
    // as its children and, when asked, a primitive model "P"; loaded, no frame run.
    void Build(const Setup& setup) {
        S = setup;
        // Keeps a level asset the test made beforehand, which lets it put observers ahead of the
        // activator's. The value is written only when it differs, so such observers do not hear a
        // level that is already there.
        if (!Level) Level = MakeAsset<IntRef>("Level");
        if (Level->Value() != setup.StartLevel) Level->SetValue(setup.StartLevel);
        BoxMesh = MakeAsset<Engine::Mesh>("Box", Engine::Primitives::Box());
        LoadScene([this](Engine::Scene& s) {
            SceneObject* car = s.CreateObject("Car");
            Target = s.CreateObject("Target");
            // Away from the car and turned a quarter, so a model that kept its local instead of
            // its world position under the new parent would visibly jump.
            Target->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
            Target->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
            Activator = car->AddComponent<ModelActivator>();
            if (S.WithLevel) Activator->LevelRef = Level;
            Models.clear();
            // Counts from 1 so that names match levels: level n belongs to Models[n - 1], and M2
            // is the model of level 2.
            for (int i = 1; i <= S.ModelCount; ++i) {
                SceneObject* m = s.CreateObject("M" + std::to_string(i), car);
                m->GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
                m->AddComponent<Engine::MeshRenderer>(BoxMesh);
                Activator->Models.emplace_back(m);
                Models.push_back(m);
            }
            if (S.WithPrimitive) {
                Primitive = s.CreateObject("P", car);
                Primitive->AddComponent<Engine::MeshRenderer>(BoxMesh);
                Activator->SetPrimitiveModel = true;
                Activator->PrimitiveModel = Primitive;
            }
            Activator->SetModelsParent = S.SetModelsParent;
            if (S.WithParentTarget) Activator->TargetModelsBodyTransform = &Target->GetTransform();
        });
    }

    // The names of the models drawn, in list order, the primitive last.
    std::string Shown() const {
        // Asks the renderers, not the activator, so it can contradict GetActiveModel. Invisible
        // models and ones without a renderer are left out; a result of exactly M2 thus proves the
        // others hidden.
        std::string out;
        auto add = [&out](const SceneObject* m) {
            const auto* r = m->GetComponent<Engine::MeshRenderer>();
            if (!r || !r->IsVisible()) return;
            out += (out.empty() ? "" : ",") + m->Name();
        };
        for (const SceneObject* m : Models) add(m);
        if (Primitive) add(Primitive);
        return out;
    }
    std::string ActiveName() const {
        const SceneObject* m = Activator->GetActiveModel();
        return m ? m->Name() : "none";
    }

    Setup S;
    IntRef* Level = nullptr;
    Engine::Mesh* BoxMesh = nullptr;
    ModelActivator* Activator = nullptr;
    std::vector<SceneObject*> Models;
    SceneObject* Primitive = nullptr;
    SceneObject* Target = nullptr;
};

// The level written after the first frame, and what is shown and reported active.
struct LevelCase {
    const char* Name;
    int ModelCount;
    bool WithPrimitive;
    int Level;
    const char* Shown;   // models drawn
    const char* Active;  // the active model's name
    bool Error;          // a level the list has no model for
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.Name << " (" << c.ModelCount << " models, level " << c.Level << (c.WithPrimitive ? ", primitive" : "")
        << ")";
}

class ModelActivatorLevel : public ModelActivatorTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ModelActivatorLevel, ShowsExactlyTheModelOfTheLevelAndReportsTheShownOneActive) {
    const LevelCase& c = GetParam();
    // Starts from level 2 so that a model is already showing: a case expecting none then also
    // proves that M2 gets hidden. Clearing the log afterwards leaves only the messages of the
    // level change.
    Build({c.ModelCount, c.WithPrimitive, 2});
    RunFrames(1);
    ASSERT_EQ(Shown(), "M2");
    Logs().Clear();

    // The activator reacts inside SetValue, so the result is checked without running a frame.
    Level->SetValue(c.Level);
    EXPECT_EQ(Shown(), c.Shown);
    EXPECT_EQ(ActiveName(), c.Active);
    const std::string error = std::string(ModelActivator::NO_MODEL_FOR_LEVEL_ERROR) + std::to_string(c.Level);
    EXPECT_EQ(Logs().Has(Engine::LogLevel::Error, error), c.Error);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), c.Error ? 1 : 0);
}

// Levels from 1 to the model count pick from the list. -1 stands for an empty slot and shows the
// primitive if there is one. 0 and -2 show nothing and log nothing; a level above the count, such
// as 6 with five models, is the one that logs an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelActivatorLevel,
    ::testing::Values(LevelCase{"ThirdOfFive", 5, false, 3, "M3", "M3", false},
                      LevelCase{"FirstOfFive", 5, false, 1, "M1", "M1", false},
                      LevelCase{"LastOfFive", 5, false, 5, "M5", "M5", false},
                      LevelCase{"AboveTheListShowsNone", 5, false, 6, "", "none", true},
                      LevelCase{"AboveTheListWithPrimitiveShowsNone", 5, true, 6, "", "none", true},
                      LevelCase{"EmptyWithoutPrimitiveShowsNone", 5, false, -1, "", "none", false},
                      LevelCase{"EmptyShowsThePrimitive", 5, true, -1, "P", "P", false},
                      LevelCase{"LevelOneWithPrimitiveShowsTheFirst", 5, true, 1, "M1", "M1", false},
                      LevelCase{"ZeroWithPrimitiveShowsNone", 5, true, 0, "", "none", false},
                      LevelCase{"BelowEmptyWithPrimitiveShowsNone", 5, true, -2, "", "none", false},
                      LevelCase{"ZeroWithoutPrimitiveShowsNone", 5, false, 0, "", "none", false}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.Name); });

TEST_F(ModelActivatorTest, ALevelOfZeroAtTheFirstFrameBecomesOneForEveryObserver) {
    Build({});
    Level->SetValue(0);
    // Set up after the 0 was written, so the list holds only what the first frame sends: one
    // notification, by which time the level already reads 1.
    std::vector<int> heard;
    Level->OnValueChanged.Add([&] { heard.push_back(Level->Value()); });
    EXPECT_EQ(Shown(), "");  // enabled at level 0: nothing yet
    RunFrames(1);
    EXPECT_EQ(Level->Value(), 1);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(Shown(), "M1");
    EXPECT_EQ(ActiveName(), "M1");
}

// -1 has a meaning of its own, so the first frame must leave it alone; replacing it like a 0 would
// show M1 instead of the primitive.
TEST_F(ModelActivatorTest, ALevelOtherThanZeroAtTheFirstFrameIsNotWritten) {
    Build({5, true, -1});
    int heard = 0;
    Level->OnValueChanged.Add([&] { ++heard; });
    RunFrames(1);
    EXPECT_EQ(Level->Value(), -1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(Shown(), "P");
}

TEST_F(ModelActivatorTest, AFailingObserverOfTheFirstLevelDoesNotKeepTheModelHidden) {
    SceneObject* o = App().CreateObject("Thrower");
    // Build loads a scene, which the thrower has to outlive to stay subscribed.
    App().KeepAcrossScenes(o);
    auto* thrower = o->AddComponent<TestSupport::ThrowingSubscriber>();
    // Ahead of the activator in the list: the notification ends before reaching it.
    Level = MakeAsset<IntRef>("Level");
    Level->OnValueChanged.Add(thrower, &TestSupport::ThrowingSubscriber::Throw);
    Build({5, false, 0});
    RunFrames(1);
    EXPECT_EQ(Level->Value(), 1);
    // The activator does not hear its own write here, so it has to show the model without relying
    // on the notification.
    EXPECT_EQ(Shown(), "M1");
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, TestSupport::ThrowingSubscriber::FAILURE));
}

TEST_F(ModelActivatorTest, FollowsTheLevelOnlyWhileEnabledAndShowsTheCurrentOneWhenEnabledAgain) {
    Build({});
    RunFrames(1);
    Level->SetValue(4);
    EXPECT_EQ(Shown(), "M4");
    // Disabling leaves the last model showing. The level 2 missed meanwhile is read from the value
    // on enabling, not from a notification.
    Activator->SetEnabled(false);
    Level->SetValue(2);
    EXPECT_EQ(Shown(), "M4");
    Activator->SetEnabled(true);
    EXPECT_EQ(Shown(), "M2");
    Level->SetValue(3);
    EXPECT_EQ(Shown(), "M3");
    // The one subscription is the activator's own: switching it off and on must not stack a
    // second.
    EXPECT_EQ(Level->OnValueChanged.Count(), 1u);
}

TEST_F(ModelActivatorTest, TheModelsGoUnderTheirNewParentKeepingTheirPlaceBeforeTheFirstFrame) {
    Build({3, true, 1, true});
    // World positions, taken before the first frame because the models change parent in it and
    // must not move by that.
    std::vector<Vector3> before;
    for (SceneObject* m : Models) before.push_back(m->GetTransform().Position());
    RunFrames(1);
    for (std::size_t i = 0; i < Models.size(); ++i) {
        EXPECT_EQ(Models[i]->GetTransform().Parent(), &Target->GetTransform()) << Models[i]->Name();
        EXPECT_NEAR((Models[i]->GetTransform().Position() - before[i]).Magnitude(), 0.0f, 1e-5f) << Models[i]->Name();
    }
    EXPECT_EQ(Primitive->GetTransform().Parent(), &Activator->GetTransform());
    EXPECT_EQ(Shown(), "M1");
}

TEST_F(ModelActivatorTest, WithoutTheParentFlagTheModelsStayWhereTheyAre) {
    Build({3, false, 1, false});
    RunFrames(1);
    for (SceneObject* m : Models) EXPECT_EQ(m->GetTransform().Parent(), &Activator->GetTransform());
}

// The flag is on but no target is set, so the move is skipped and the models keep the parent they
// had.
TEST_F(ModelActivatorTest, AMissingNewParentIsLoggedAndTheModelsStay) {
    Build({3, false, 1, true, false});
    RunFrames(1);
    for (SceneObject* m : Models) EXPECT_EQ(m->GetTransform().Parent(), &Activator->GetTransform());
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, ModelActivator::NO_MODELS_PARENT_ERROR));
}

TEST_F(ModelActivatorTest, FirstModelIsTheListsFirstAndNoneForAnEmptyList) {
    Build({3, false, -1});
    RunFrames(1);
    EXPECT_EQ(Activator->GetActiveModel(), nullptr);
    EXPECT_EQ(Activator->GetFirstModel(), Models[0]);
    EXPECT_EQ(Activator->GetActiveOrFirstModel(), Models[0]);
    Level->SetValue(2);
    EXPECT_EQ(Activator->GetActiveOrFirstModel(), Models[1]);

    // Changes the activator's own list, not the fixture's. No notification goes with that, so
    // UpdateVisual is called by hand to drop the active model.
    Activator->Models.clear();
    Activator->UpdateVisual();
    EXPECT_EQ(Activator->GetFirstModel(), nullptr);
    EXPECT_EQ(Activator->GetActiveOrFirstModel(), nullptr);
}

TEST_F(ModelActivatorTest, AModelThatIsGoneIsSkippedAndNeverReportedActive) {
    Build({3, false, 1});
    RunFrames(1);
    App().Destroy(Models[1]);
    RunFrames(1);
    Level->SetValue(2);
    // The list still has an entry for level 2, so this does not count as a level above the list
    // and logs no error. Only ActiveName is asked, because Shown would go through the fixture's
    // raw pointers, one of them to the destroyed object.
    EXPECT_EQ(ActiveName(), "none");
    Level->SetValue(3);
    EXPECT_EQ(ActiveName(), "M3");
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

TEST_F(ModelActivatorTest, WithoutALevelValueNothingIsShownAndTheGapIsLogged) {
    Setup setup;
    setup.WithLevel = false;
    Build(setup);
    RunFrames(1);
    EXPECT_EQ(ActiveName(), "none");
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, ModelActivator::NO_LEVEL_VALUE_ERROR));
}

TEST_F(ModelActivatorTest, PartActivatorsAreTheModelsOwnActivatorsInComponentOrder) {
    Build({1, false, 1});
    SceneObject* body = Models[0];
    // Components other than activators must not shift the indices, so a renderer comes before
    // both.
    body->AddComponent<Engine::MeshRenderer>();
    auto* wheels = body->AddComponent<ModelActivator>();
    auto* engine = body->AddComponent<ModelActivator>();
    SceneObject* child = App().CreateObject("Child", body);
    child->AddComponent<ModelActivator>();
    const auto found = ModelActivator::PartActivatorsOf(*body);
    // Ends the test before the indexing below could run past the end. The constants are positions
    // in the order of adding, wheels first and engine second, so swapping the two AddComponent
    // calls would swap the parts. The child's activator must not be counted.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[ModelActivator::WHEEL_SET_ACTIVATOR], wheels);
    EXPECT_EQ(found[ModelActivator::ENGINE_ACTIVATOR], engine);
}

}  // namespace
