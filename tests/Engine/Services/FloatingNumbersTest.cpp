// Floating numbers: text and colour, rise and fade, lent from the pool and given back.
#include "Engine/Services/FloatingNumbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Math/NumberFormat.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Services/FloatingNumber.h"
#include "Engine/Services/FloatingNumberTemplate.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

class FloatingNumbersTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        // This override replaces the fixture's own SetUp, so the base version has to be called by
        // hand, before its helpers are used.
        AppFixture::SetUp();
        Look = MakeAsset<FloatingNumberTemplate>("Plus");
        Look->TextColor = Color(0.2f, 0.8f, 0.2f, 1);
        // The timings in the tests below follow from these two values: a number lives one second
        // and climbs 2 units in that time.
        Look->Lifetime = 1;
        Look->Rise = {0, 2, 0};
        // Numbers are spawned into this empty scene. A later test loads another one over it to
        // destroy them.
        LoadScene([](Scene&) {}, 0);
    }
    FloatingNumberTemplate* Look = nullptr;
};

// Each row uses either Text or Number. When Text is set, Number is ignored and left at 0.
struct ShowCase {
    std::string Name;
    std::optional<std::string> Text;  // else Number
    float Number;
    std::optional<Color> Override;
    std::string ExpectedText;
    Color ExpectedColor;
};

// GoogleTest finds this by overload and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.Name; }

// The last row is a tie: -0.125 is exact in binary, and it rounds away from zero to -0.13.
// Unneeded decimals are dropped, so 12.5 does not become 12.50.
const ShowCase SHOW_CASES[] = {
    {"TextInTheTemplatesColour", std::string("+5"), 0, std::nullopt, "+5", Color(0.2f, 0.8f, 0.2f, 1)},
    {"TextInItsOwnColour", std::string("Miss"), 0, Color(1, 0, 0, 0.5f), "Miss", Color(1, 0, 0, 0.5f)},
    {"ANumberWithDecimals", std::nullopt, 12.5f, std::nullopt, "12.5", Color(0.2f, 0.8f, 0.2f, 1)},
    {"AWholeNumberShowsNoDecimals", std::nullopt, 3.0f, std::nullopt, "3", Color(0.2f, 0.8f, 0.2f, 1)},
    {"ANumberRoundsToTwoDecimals", std::nullopt, -0.125f, Color::White(), "-0.13", Color::White()},
};

class FloatingNumberShowTest : public FloatingNumbersTest, public ::testing::WithParamInterface<ShowCase> {};

}  // namespace

TEST_P(FloatingNumberShowTest, ShowsTheTextInTheGivenOrTemplateColour) {
    const ShowCase& c = GetParam();
    // The branch picks between the text and the number overload of Spawn. An empty Override leaves
    // the template's colour in force.
    FloatingNumber* n = c.Text ? FloatingNumbers::Spawn(*Look, {1, 2, 3}, *c.Text, c.Override)
                               : FloatingNumbers::Spawn(*Look, {1, 2, 3}, c.Number, c.Override);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Text(), c.ExpectedText);
    EXPECT_EQ(n->BaseColor(), c.ExpectedColor);
    EXPECT_EQ(n->GetTransform().Position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(ObjectPool::IsLentOut(n->Object()));
}

// The names become part of the test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Shows, FloatingNumberShowTest, ::testing::ValuesIn(SHOW_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(FloatingNumbersTest, NumbersAreWrittenInTheCurrentCulture) {
    Culture comma;
    comma.Name = "de-DE";
    comma.DecimalSeparator = ",";
    comma.GroupSeparator = ".";
    Culture::SetCurrent(comma);
    EXPECT_EQ(FloatingNumbers::Spawn(*Look, {}, 12.5f)->Text(), "12,5");
}

TEST_F(FloatingNumbersTest, RisesThenFadesAndGoesBackToThePool) {
    FloatingNumber* n = FloatingNumbers::Spawn(*Look, {0, 1, 0}, "+5");
    struct Point {
        float Seconds;  // since the spawn
        float Height;
        float Alpha;
    };
    // The height starts at 1 and gains 2 per second, so 0.25 s gives 1 + 0.5 = 1.5. Alpha stays at
    // 1 for the first half of the life, then falls to 0.5 at 0.75 s, half way through the fade.
    const Point points[] = {{0.25f, 1.5f, 1}, {0.5f, 2, 1}, {0.75f, 2.5f, 0.5f}};
    float elapsed = 0;
    for (const Point& p : points) {
        // RunSeconds takes a duration, while the points hold times since the spawn, so only the
        // difference is run.
        RunSeconds(p.Seconds - elapsed);
        elapsed = p.Seconds;
        EXPECT_NEAR(n->GetTransform().Position().y, p.Height, 0.05f) << "at " << p.Seconds;
        EXPECT_NEAR(n->CurrentColor().a, p.Alpha, 0.05f) << "at " << p.Seconds;
        EXPECT_TRUE(n->IsShowing());
    }
    // This brings the total to 1.05 s, just past the lifetime of 1.
    RunSeconds(0.3f);
    EXPECT_FALSE(n->IsShowing());
    // The pointer can still be read here because a finished number is switched off and kept by the
    // pool, not destroyed.
    EXPECT_FALSE(ObjectPool::IsLentOut(n->Object()));
    EXPECT_FALSE(n->Object().ActiveSelf());
    EXPECT_EQ(ObjectPool::WaitingCount(*Look), 1);
}

TEST_F(FloatingNumbersTest, AReturnedCopyIsLentAgainFromTheStart) {
    FloatingNumber* first = FloatingNumbers::Spawn(*Look, {0, 0, 0}, "one");
    // Longer than the one-second lifetime, so the first number is back in the pool before the next
    // spawn.
    RunSeconds(1.1f);
    FloatingNumber* second = FloatingNumbers::Spawn(*Look, {5, 0, 0}, "two");
    EXPECT_EQ(second, first);
    EXPECT_EQ(ObjectPool::CopyCount(*Look), 1);
    EXPECT_EQ(second->Text(), "two");
    RunSeconds(0.25f);
    EXPECT_NEAR(second->GetTransform().Position().x, 5, 1e-4f);
    // The reused copy climbs from its new start: 0.25 s at 2 units per second gives 0.5. Leftover
    // state from the first showing would appear here or in the x position.
    EXPECT_NEAR(second->GetTransform().Position().y, 0.5f, 0.05f);
    // Two at once need two copies.
    FloatingNumbers::Spawn(*Look, {}, "three");
    EXPECT_EQ(ObjectPool::CopyCount(*Look), 2);
}

TEST_F(FloatingNumbersTest, CopiesDestroyedWithTheirSceneLeaveThePoolConsistent) {
    FloatingNumbers::Spawn(*Look, {}, "lost");
    FloatingNumbers::Spawn(*Look, {}, "lost too");
    // Half way through their life, so both copies are still lent out when the scene load destroys
    // them.
    RunSeconds(0.5f);
    LoadScene([](Scene&) {}, 1);
    RunFrames(1);
    EXPECT_EQ(ObjectPool::CopyCount(*Look), 0);
    RunSeconds(1);  // their tweens end silently
    FloatingNumber* n = FloatingNumbers::Spawn(*Look, {}, "fresh");
    ASSERT_NE(n, nullptr);
    RunSeconds(1.1f);
    // Only the fresh copy is waiting, so the two destroyed ones were neither returned to the pool
    // nor lent again.
    EXPECT_EQ(ObjectPool::WaitingCount(*Look), 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
}
