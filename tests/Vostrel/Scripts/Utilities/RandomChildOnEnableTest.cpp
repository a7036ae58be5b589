// One random child shown at each enabling.
#include "Vostrel/Scripts/Utilities/RandomChildOnEnable.h"

#include <gtest/gtest.h>

#include <set>

#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::RandomChildOnEnable;

namespace {

class RandomChildOnEnableTest : public TestSupport::AppFixture {};

TEST_F(RandomChildOnEnableTest, ExactlyOneChildIsActiveAfterEachEnablingAndEachGetsItsTurn) {
    SceneObject* root = App().CreateObject("Decor");
    for (const char* name : {"A", "B", "C"}) App().CreateObject(name, root);
    auto* pick = root->AddComponent<RandomChildOnEnable>();
    std::set<int> seen;
    // With a fair pick among three, the chance that some child never appears in 30 rounds is about
    // 3 * (2/3)^30, or 1.6 in 100,000, so the final check hardly ever fails by luck.
    for (int i = 0; i < 30; ++i) {
        // Disabling first makes the next call a real change of state, which is what triggers a new
        // pick.
        pick->SetEnabled(false);
        pick->SetEnabled(true);
        int active = 0;
        for (int c = 0; c < 3; ++c) {
            if (root->GetTransform().GetChild(c)->Object().ActiveSelf()) {
                ++active;
                seen.insert(c);
            }
        }
        EXPECT_EQ(active, 1);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// A pick among zero children must neither log an error nor switch off the object itself.
TEST_F(RandomChildOnEnableTest, AnObjectWithoutChildrenIsLeftAsItIs) {
    SceneObject* root = App().CreateObject("Empty");
    root->AddComponent<RandomChildOnEnable>();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

}  // namespace
