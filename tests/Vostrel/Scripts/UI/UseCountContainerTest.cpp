/*
 * Checks a row of icons that mirrors a count of remaining uses: an icon shows its picture when its
 * index lies below the count. The fixture loads a container wired to an icon template and a row
 * object, and one helper compares the icons with the count. A parameterised test plays short lists
 * of adds, uses, fills, sets and frame waits, some of which reverse an animation halfway. Further
 * tests cover rebuilding, icons already placed in the scene, a negative maximum and absent
 * references. The icon flags must follow the count at once, while the pictures are compared only
 * when animations are over or were not used.
 */
#include "Vostrel/Scripts/UI/UseCountContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/UI/UseCountIcon.h"

using Engine::LogLevel;
using Engine::Scene;
using Engine::SceneObject;
using Engine::Template;
using Engine::Vector3;
using Vostrel::Scripts::UI::UseCountContainer;
using Vostrel::Scripts::UI::UseCountIcon;

namespace {

class UseCountContainerTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The picture is a child of the icon's root and FullImage points at it, which is how
        // FullImageOf later reads the picture back from an icon built from this template.
        IconTemplate = MakeAsset<Template>("Icon", [](Scene& s) {
            SceneObject* root = s.CreateObject("Icon");
            SceneObject* full = s.CreateObject("Full", root);
            root->AddComponent<UseCountIcon>()->FullImage = full;
            return root;
        });
    }

    // A container with `placed` icons in scene data; built with SetMaxCount(maxCount) unless told not to.
    UseCountContainer* LoadRow(int maxCount = 3, bool build = true, int placed = 0) {
        LoadScene([&](Scene& s) {
            SceneObject* o = s.CreateObject("Uses");
            Row = s.CreateObject("Row", o);
            for (int i = 0; i < placed; ++i) {
                SceneObject* icon = s.CreateObject("Placed", Row);
                icon->AddComponent<UseCountIcon>()->FullImage = s.CreateObject("Full", icon);
            }
            Uses = o->AddComponent<UseCountContainer>();
            Uses->IconTemplate = IconTemplate;
            Uses->IconContainer = &Row->GetTransform();
            Uses->MaxCount = maxCount;
        });
        // Without this call the container holds only what loading gave it. One test then finds its
        // four placed icons in Icons(), and another removes references before the first build.
        if (build) Uses->SetMaxCount(maxCount);
        return Uses;
    }

    static SceneObject* FullImageOf(const UseCountIcon* icon) { return icon->FullImage.Get(); }

    // Every icon's flag, and once the animations are over also its picture,
    // agree with the count.
    void ExpectIconsAgree(bool settled) {
        const auto& icons = Uses->Icons();
        for (std::size_t i = 0; i < icons.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "icon " << i << " of count " << Uses->CurrentCount());
            // A fatal assertion returns from this helper only, so a dead icon ends the comparison
            // but not the calling test.
            ASSERT_TRUE(icons[i]);
            // With a count of 2 in a row of three, icons 0 and 1 must be full and icon 2 empty.
            const bool full = static_cast<int>(i) < Uses->CurrentCount();
            EXPECT_EQ(icons[i]->IsFull(), full);
            // While an animation runs the picture lags behind the flag: a shrinking one is still
            // active, and a growing one is not shown until its first frame.
            if (!settled) continue;
            SceneObject* image = FullImageOf(icons[i].Get());
            EXPECT_EQ(image->ActiveSelf(), full);
            if (full) {
                EXPECT_EQ(image->GetTransform().LocalScale(), Vector3(1, 1, 1));
            }
        }
    }

    Template* IconTemplate = nullptr;
    SceneObject* Row = nullptr;
    UseCountContainer* Uses = nullptr;
};

// --- quick add/use sequences ----------------------------------------------

enum class Op { Add, Use, Fill, Set, Frames };

struct Step {
    Op Kind;
    int Amount = 0;  // Set: the count; Frames: how many
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
    switch (s.Kind) {
        case Op::Add: return out << "add";
        case Op::Use: return out << "use";
        case Op::Fill: return out << "fill";
        case Op::Set: return out << "set " << s.Amount;
        case Op::Frames: return out << s.Amount << " frames";
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return out;
}

// One parameter of the sequence test. Count is the expected CurrentCount() after the last step,
// starting from zero: add, use, add goes 1, 0, 1.
struct Sequence {
    const char* Name;
    std::vector<Step> Steps;
    int Count;
};

// Googletest calls this to describe a parameter, giving text such as "FillDuringAShrink: fill use
// 2 frames fill".
void PrintTo(const Sequence& s, std::ostream* out) {
    *out << s.Name << ":";
    for (const Step& step : s.Steps) *out << " " << step;
}

class UseCountSequence : public UseCountContainerTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(UseCountSequence, IconsAlwaysAgreeWithTheCount) {
    const Sequence& sequence = GetParam();
    LoadRow(3);
    for (const Step& step : sequence.Steps) {
        switch (step.Kind) {
            case Op::Add: Uses->AddOne(); break;
            case Op::Use: Uses->UseOne(); break;
            case Op::Fill: Uses->Fill(); break;
            case Op::Set: Uses->SetRemainingCount(step.Amount); break;
            case Op::Frames:
                // Frames run one by one so that the flags are compared after each of them, not
                // just at the end of the wait.
                for (int i = 0; i < step.Amount; ++i) {
                    RunFrames(1);
                    ExpectIconsAgree(false);
                }
                break;
        }
        ExpectIconsAgree(false);
    }
    EXPECT_EQ(Uses->CurrentCount(), sequence.Count);
    // Half a second outlasts both animations: the growth ends within 20 frames and the shrink
    // within 0.3 s, as the next test shows.
    RunSeconds(0.5f);
    ExpectIconsAgree(true);
}

// Counts stay between 0 and the maximum of 3: five adds stop at 3, a set to 10 gives 3 and a set
// to -2 gives 0. SetRightAfterAnAdd goes 1, 1, 0, 0, 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UseCountSequence,
    ::testing::Values(
        Sequence{"AddThenUseInOneFrame", {{Op::Set, 1}, {Op::Add}, {Op::Use}}, 1},
        Sequence{"AddThenUseNextFrame", {{Op::Set, 1}, {Op::Add}, {Op::Frames, 1}, {Op::Use}}, 1},
        Sequence{"UseThenAddDuringTheShrink", {{Op::Fill}, {Op::Use}, {Op::Frames, 5}, {Op::Add}}, 3},
        Sequence{"UseThenAddInOneFrame", {{Op::Fill}, {Op::Use}, {Op::Add}}, 3},
        Sequence{"AddUseAddInOneFrame", {{Op::Add}, {Op::Use}, {Op::Add}}, 1},
        Sequence{"UseAddUseAcrossFrames", {{Op::Fill}, {Op::Use}, {Op::Frames, 3}, {Op::Add}, {Op::Frames, 3}, {Op::Use}}, 2},
        Sequence{"FillDuringAShrink", {{Op::Fill}, {Op::Use}, {Op::Frames, 2}, {Op::Fill}}, 3},
        Sequence{"EmptyDuringAGrow", {{Op::Add}, {Op::Frames, 5}, {Op::Set, 0}}, 0},
        Sequence{"SetRightAfterAnAdd", {{Op::Add}, {Op::Set, 1}, {Op::Frames, 1}, {Op::Use}, {Op::Set, 0}, {Op::Add}}, 1},
        Sequence{"AddsPastTheMaximum", {{Op::Add}, {Op::Add}, {Op::Add}, {Op::Add}, {Op::Add}}, 3},
        Sequence{"UseAtZero", {{Op::Use}, {Op::Frames, 2}, {Op::Use}}, 0},
        Sequence{"SetAboveTheMaximum", {{Op::Set, 10}}, 3},
        Sequence{"SetBelowZero", {{Op::Fill}, {Op::Set, -2}}, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- single behaviours ------------------------------------------------------

TEST_F(UseCountContainerTest, AnimatedFillGrowsWithOvershootAndEmptyingHidesAtTheEnd) {
    LoadRow(3);
    SceneObject* image = FullImageOf(Uses->Icons()[0].Get());
    Uses->AddOne();
    EXPECT_FALSE(image->ActiveSelf()) << "shown when the growth starts";
    EXPECT_EQ(image->GetTransform().LocalScale(), Vector3(0, 0, 0));
    float largest = 0;
    // The scale is sampled in every frame because the overshoot lies between the start and the
    // end, where it has already settled back to 1.
    for (int frame = 0; frame < 20; ++frame) {
        RunFrames(1);
        EXPECT_TRUE(image->ActiveSelf());
        largest = std::max(largest, image->GetTransform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "out-back overshoots";
    EXPECT_EQ(image->GetTransform().LocalScale(), Vector3(1, 1, 1));

    Uses->UseOne();
    // The two waits bracket the end of the shrink: the picture is still active after 0.2 s and
    // hidden by 0.3 s.
    RunSeconds(0.2f);
    EXPECT_TRUE(image->ActiveSelf()) << "hidden only at the end";
    RunSeconds(0.1f);
    EXPECT_FALSE(image->ActiveSelf());
}

TEST_F(UseCountContainerTest, RebuildReplacesTheIconsAtOnceAndKeepsTheCount) {
    LoadRow(3);
    Uses->SetRemainingCount(2);
    // Declared with plain auto, so this is a copy of the list; the old handles stay available
    // after the rebuild and can be tested for having gone dead.
    const auto old = Uses->Icons();
    Uses->SetMaxCount(5);
    EXPECT_EQ(Row->GetTransform().ChildCount(), 5) << "the old icons leave the row at once";
    ASSERT_EQ(Uses->Icons().size(), 5u);
    EXPECT_EQ(Uses->CurrentCount(), 2);
    for (const auto& icon : Uses->Icons()) {
        // The count is still 2 here while all five new pictures are hidden, so a settled
        // comparison would fail until the next call that sets the icons.
        EXPECT_FALSE(FullImageOf(icon.Get())->ActiveSelf()) << "new icons start empty";
        EXPECT_EQ(std::find(old.begin(), old.end(), icon), old.end());
    }
    Uses->Fill();
    EXPECT_EQ(Uses->CurrentCount(), 5);
    // No frame has run since Fill, so the settled comparison passes only because Fill sets the
    // pictures without an animation.
    ExpectIconsAgree(true);
    RunFrames(1);
    for (const auto& icon : old) EXPECT_FALSE(icon) << "freed after the frame";
}

TEST_F(UseCountContainerTest, PlacedIconsPastTheMaximumStayEmpty) {
    LoadRow(3, false, 4);
    // All four placed icons are taken over although the maximum is 3. Fill and the extra add both
    // stop at 3, so index 3 stays empty.
    ASSERT_EQ(Uses->Icons().size(), 4u);
    Uses->Fill();
    Uses->AddOne();
    RunSeconds(0.5f);
    EXPECT_FALSE(FullImageOf(Uses->Icons()[3].Get())->ActiveSelf());
    ExpectIconsAgree(true);
}

TEST_F(UseCountContainerTest, NegativeMaximumCountsAsZero) {
    LoadRow(2);
    Uses->Fill();
    // The row holds two full icons at this point. The negative maximum removes both and brings the
    // count from 2 to 0, where later adds, fills and sets leave it.
    Uses->SetMaxCount(-2);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, UseCountContainer::NEGATIVE_MAX_COUNT));
    EXPECT_TRUE(Uses->Icons().empty());
    EXPECT_EQ(Row->GetTransform().ChildCount(), 0);
    Uses->AddOne();
    EXPECT_EQ(Uses->CurrentCount(), 0);
    Uses->Fill();
    EXPECT_EQ(Uses->CurrentCount(), 0);
    Uses->SetRemainingCount(4);
    EXPECT_EQ(Uses->CurrentCount(), 0);
}

TEST_F(UseCountContainerTest, MissingPiecesAreLoggedAndBuildNothing) {
    struct Case {
        const char* Name;
        bool HasTemplate, HasContainer, TemplateHasIcon;
        const char* Error;
    };
    auto* bare = MakeAsset<Template>("Bare", [](Scene& s) { return s.CreateObject("Bare"); });
    const Case cases[] = {
        {"NoTemplate", false, true, true, UseCountContainer::NO_ICON_TEMPLATE},
        {"NoContainer", true, false, true, UseCountContainer::NO_ICON_CONTAINER},
        {"TemplateWithoutIcon", true, true, false, UseCountContainer::TEMPLATE_WITHOUT_ICON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared per case, so that an error from the case before cannot satisfy this one.
        Logs().Clear();
        // Loaded without building, because the references have to be taken away before SetMaxCount
        // first needs them.
        LoadRow(3, false);
        if (!c.HasTemplate) Uses->IconTemplate.Reset();
        if (!c.TemplateHasIcon) Uses->IconTemplate = bare;
        if (!c.HasContainer) Uses->IconContainer.Reset();
        Uses->SetMaxCount(2);
        EXPECT_TRUE(Logs().Has(LogLevel::Error, c.Error));
        EXPECT_TRUE(Uses->Icons().empty());
        Uses->Fill();
        // The new maximum is accepted even though no icon was built: Fill reaches 2, not the 3
        // given at loading.
        EXPECT_EQ(Uses->CurrentCount(), 2);
    }
}

TEST_F(UseCountContainerTest, AnIconWithoutAPictureLogsAndKeepsItsState) {
    LoadScene([](Scene&) {});
    UseCountIcon* icon = App().CreateObject("Icon")->AddComponent<UseCountIcon>();
    icon->SetFullAnimated(true);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, UseCountIcon::NO_FULL_IMAGE));
    // The flag changes in both directions despite the error, so the icon's state does not depend
    // on having a picture.
    EXPECT_TRUE(icon->IsFull());
    icon->SetFullImmediate(false);
    EXPECT_FALSE(icon->IsFull());
}

}  // namespace
