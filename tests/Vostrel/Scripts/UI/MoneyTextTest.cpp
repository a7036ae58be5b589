/*
 * Checks that a MoneyText keeps its label in step with the balance in BalanceManager. The label is
 * written on enabling, on the first frame and on each announced change. SetBalance and
 * AddToBalance announce a change, while SetCurrentBalance only stores the value, which lets the
 * tests tell these paths apart.
 */
#include "Vostrel/Scripts/UI/MoneyText.h"

#include <gtest/gtest.h>

#include "Engine/Core/Application.h"
#include "Engine/UI/TextBlock.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

using Engine::Scene;
using Engine::TextBlock;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::UI::MoneyText;

namespace {

class MoneyTextTest : public TestSupport::AppFixture {
protected:
    // Returns the label through the reference parameter, because the objects are created inside
    // the scene callback but checked after it.
    MoneyText* AddText(Scene& s, const char* name, TextBlock*& label) {
        auto* o = s.CreateObject(name);
        label = o->AddComponent<TextBlock>("scene text");
        auto* text = o->AddComponent<MoneyText>();
        text->Text = label;
        return text;
    }
};

TEST_F(MoneyTextTest, TwoTextsShowTheSameTextAfterEveryChangeEnabledOrNot) {
    TextBlock* first = nullptr;
    TextBlock* second = nullptr;
    MoneyText* secondText = nullptr;
    // Stored before loading, so the label has something other than 0 to show on enabling.
    BalanceManager::SetCurrentBalance(12345);
    LoadScene([&](Scene& s) {
        AddText(s, "First", first);
        secondText = AddText(s, "Second", second);
    });
    EXPECT_EQ(first->Text(), "12.3K");  // written when enabled
    EXPECT_EQ(second->Text(), "12.3K");

    // Disabling does not end the subscription; the second label must go on matching the first.
    secondText->SetEnabled(false);
    for (int amount : {0, -250, 9999, 1150000, 2147483647}) {
        BalanceManager::SetBalance(amount);
        EXPECT_EQ(first->Text(), second->Text()) << amount;
    }
    EXPECT_EQ(second->Text(), "INF");
    // Takes the largest int back to exactly 0, so the label must also leave "INF" again.
    BalanceManager::AddToBalance(-2147483647);
    EXPECT_EQ(second->Text(), "0");
}

TEST_F(MoneyTextTest, FirstFrameCatchesUpWithADirectWrite) {
    TextBlock* label = nullptr;
    MoneyText* text = nullptr;
    LoadScene([&](Scene& s) { text = AddText(s, "Money", label); });
    EXPECT_EQ(label->Text(), "0");
    BalanceManager::SetCurrentBalance(777);  // stores without telling anyone
    EXPECT_EQ(label->Text(), "0");
    RunFrames(1);
    EXPECT_EQ(label->Text(), "777");
    EXPECT_EQ(text->VisualValue(), 777);
}

TEST_F(MoneyTextTest, DestroyedTextStopsFollowing) {
    TextBlock* label = nullptr;
    MoneyText* text = nullptr;
    LoadScene([&](Scene& s) { text = AddText(s, "Money", label); });
    // Compared with the count before, so the test does not depend on how many other subscribers
    // there are.
    const std::size_t before = BalanceManager::OnBalanceChange().Count();
    App().Destroy(&text->Object());
    RunFrames(1);
    EXPECT_EQ(BalanceManager::OnBalanceChange().Count(), before - 1);
    BalanceManager::SetBalance(5);  // must not reach the freed text
}

}  // namespace
