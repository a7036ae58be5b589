// Floating texts spawned under the spawner, in its colour or the template's, and their pool.
#include "Vostrel/Scripts/UI/FloatingTextSpawner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Services/FloatingNumber.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::UI::FloatingTextSpawner;

namespace {

// The two colours differ, so a text's colour tells whether it came from the template or from the
// spawner.
const Color TEMPLATE_GREEN{0.1f, 0.9f, 0.3f, 1};
const Color OWN_ORANGE{1, 0.5f, 0, 1};

class FloatingTextSpawnerTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The template is made once per test and outlives the scenes, so a second BuildScene goes
        // on using the same pool.
        Look = MakeAsset<FloatingNumberTemplate>("Popup");
        Look->TextColor = TEMPLATE_GREEN;
        Look->Lifetime = 0.5f;
        BuildScene(0);
    }
    // Overwrites Spawner, so after a second call the tests reach the new scene's spawner and no
    // longer the destroyed one.
    void BuildScene(int index) {
        LoadScene(
            [this](Scene& s) {
                SceneObject* o = s.CreateObject("Spawner");
                o->GetTransform().SetPosition({3, 4, 5});
                // A scale other than 1 makes the scale check meaningful: a text that kept its
                // world size under this parent would get a local scale of 0.5.
                o->GetTransform().SetLocalScale({2, 2, 2});
                Spawner = o->AddComponent<FloatingTextSpawner>();
                Spawner->TextTemplate = Look;
                Spawner->Message = "Great!";
                Spawner->Color = OWN_ORANGE;
            },
            index);
    }
    // Null when the spawner remembers no text, so callers assert before using it where that is in
    // question.
    FloatingNumber* Last() const {
        Transform* t = Spawner->LastText();
        return t ? t->Object().GetComponent<FloatingNumber>() : nullptr;
    }
    FloatingNumberTemplate* Look = nullptr;
    FloatingTextSpawner* Spawner = nullptr;
};

struct SpawnCase {
    std::string Name;
    // Selects which Spawn overload the test calls: without an argument, with a number or with a
    // string.
    enum { Message, Number, Text } Form;
    bool CustomColor;
    std::string ExpectedText;
    Color ExpectedColor;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.Name; }

const SpawnCase SPAWN_CASES[] = {
    {"TheMessageInTheTemplatesColour", SpawnCase::Message, false, "Great!", TEMPLATE_GREEN},
    {"TheMessageInItsOwnColour", SpawnCase::Message, true, "Great!", OWN_ORANGE},
    {"ANumberInTheTemplatesColour", SpawnCase::Number, false, "12.5", TEMPLATE_GREEN},
    {"ANumberInItsOwnColour", SpawnCase::Number, true, "12.5", OWN_ORANGE},
    {"AGivenText", SpawnCase::Text, false, "+100", TEMPLATE_GREEN},
};

class FloatingTextSpawnTest : public FloatingTextSpawnerTest, public ::testing::WithParamInterface<SpawnCase> {};

}  // namespace

TEST_P(FloatingTextSpawnTest, ShowsItUnderTheSpawnerAtScaleOne) {
    const SpawnCase& c = GetParam();
    Spawner->CustomColor = c.CustomColor;
    if (c.Form == SpawnCase::Message) Spawner->Spawn();
    if (c.Form == SpawnCase::Number) Spawner->Spawn(12.5f);
    if (c.Form == SpawnCase::Text) Spawner->Spawn(std::string("+100"));
    FloatingNumber* n = Last();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Text(), c.ExpectedText);
    EXPECT_EQ(n->BaseColor(), c.ExpectedColor);
    EXPECT_EQ(n->GetTransform().Parent(), &Spawner->GetTransform());
    EXPECT_EQ(n->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(Vector3::ApproxEqual(n->GetTransform().Position(), {3, 4, 5}));
}

INSTANTIATE_TEST_SUITE_P(Spawns, FloatingTextSpawnTest, ::testing::ValuesIn(SPAWN_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(FloatingTextSpawnerTest, TextsAreLentAndGivenBackAndTheLastOneIsRemembered) {
    Spawner->Spawn("one");
    FloatingNumber* first = Last();
    Spawner->Spawn("two");
    FloatingNumber* second = Last();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Text(), "two");
    // The first text was still showing when the second was asked for, so the pool had to make
    // another copy.
    EXPECT_EQ(ObjectPool::CopyCount(*Look), 2);
    // 0.6 s is longer than the 0.5 s lifetime, so both texts have gone back by now.
    RunSeconds(0.6f);
    EXPECT_EQ(ObjectPool::WaitingCount(*Look), 2);
    Spawner->Spawn("three");
    // The third text reuses a waiting copy, so the count stays at 2. Its text and scale must be
    // set afresh on each loan.
    EXPECT_EQ(ObjectPool::CopyCount(*Look), 2);
    EXPECT_EQ(Last()->Text(), "three");
    EXPECT_EQ(Last()->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(FloatingTextSpawnerTest, TextsDestroyedWithTheSceneLeaveThePoolConsistent) {
    Spawner->Spawn("lost");
    RunFrames(3);
    // Loading the other scene destroys the spawner together with the text parented to it while
    // that text is still lent out.
    BuildScene(1);
    RunFrames(1);
    EXPECT_EQ(ObjectPool::CopyCount(*Look), 0);
    // Runs well past the lost text's 0.5 s lifetime, so anything still waiting to give it back
    // would act here and upset the count or the log below.
    RunSeconds(1);
    Spawner->Spawn("fresh");
    ASSERT_NE(Last(), nullptr);
    RunSeconds(0.6f);
    // Only the fresh text is in the pool; a count of 2 would mean that the destroyed one had come
    // back.
    EXPECT_EQ(ObjectPool::WaitingCount(*Look), 1);
    EXPECT_TRUE(Logs().Entries().empty());
}

TEST_F(FloatingTextSpawnerTest, WithoutATemplateItLogsAndShowsNothing) {
    Spawner->TextTemplate = nullptr;
    Spawner->Spawn();
    EXPECT_EQ(Spawner->LastText(), nullptr);
    // Comparing the whole list demands exactly one error, not just its presence.
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{FloatingTextSpawner::NO_TEMPLATE_ERROR});
}
