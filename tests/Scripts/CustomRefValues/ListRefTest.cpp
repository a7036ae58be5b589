/*
 * Runs one set of typed tests against two list assets and counts how often each operation raises
 * OnValueChanged, then checks two single-object assets the same way. Each list test starts with a
 * new asset that has no list yet, and a subscriber raises a shared counter that is reset before
 * each measured operation. A notification reports a write and not a change, so writing the same
 * value again or removing an absent element still notifies. The elements are components of a
 * loaded scene and the assets hold handles to them, so a destroyed element reads as null while its
 * list entry stays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "Engine/Core/Application.h"
#include "Scripts/CustomRefValues/BuyerRef.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Scripts/CustomRefValues/MergeTableRef.h"
#include "Scripts/CustomRefValues/StatHolderListRef.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"
#include "Scripts/PhysicsMergeSystem/MergeTable.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Support/AppFixture.h"
#include "Support/ThrowingSubscriber.h"

using CustomRefValue::BuyerRef;
using CustomRefValue::MergableObjectListRef;
using CustomRefValue::MergeTableRef;
using CustomRefValue::StatHolderListRef;
using Engine::LogLevel;
using Engine::Scene;
using PhysicsMergeSystem::MergableObject;
using PhysicsMergeSystem::MergeTable;
using PhysicsMergeSystem::StatHolder;

namespace {

// Both list assets behave the same.
template <class Asset, class Element>
struct ListCase {
    using AssetType = Asset;
    using ElementType = Element;
};

using ListTypes = ::testing::Types<ListCase<MergableObjectListRef, MergableObject>, ListCase<StatHolderListRef, StatHolder>>;

// The members depend on the template parameter, so the test bodies must reach them through this->
// and the type names through TestFixture.
template <class C>
class HandleListRefTest : public TestSupport::AppFixture {
protected:
    using AssetType = typename C::AssetType;
    using ElementType = typename C::ElementType;

    // The counting subscriber is added before a test body can add its own, so it has already
    // counted when a later subscriber throws.
    void SetUp() override {
        AppFixture::SetUp();
        List = MakeAsset<AssetType>("List");
        List->OnValueChanged.Add([this] { ++Notified; });
        LoadScene([this](Scene& s) {
            for (int i = 0; i < 3; ++i) Elements.push_back(s.CreateObject("Element")->template AddComponent<ElementType>());
        });
    }

    // Notifications caused by `op`.
    template <class F>
    int Count(F&& op) {
        // Starting from zero leaves out the notifications of earlier setup writes.
        Notified = 0;
        op();
        return Notified;
    }

    // Resolves the handles in list order. A destroyed element gives nullptr and keeps its place. A
    // missing list and an empty one both give an empty vector, so tests that must tell them apart
    // look at Value().
    std::vector<ElementType*> Live() const {
        std::vector<ElementType*> out;
        if (!List->Value()) return out;
        for (const auto& h : *List->Value()) out.push_back(h.Get());
        return out;
    }

    AssetType* List = nullptr;
    std::vector<ElementType*> Elements;
    int Notified = 0;
};

TYPED_TEST_SUITE(HandleListRefTest, ListTypes);

TYPED_TEST(HandleListRefTest, WithoutAListOnlyCreatingOperationsNotify) {
    auto* list = this->List;
    auto* a = this->Elements[0];
    EXPECT_EQ(list->Value(), nullptr);
    // Removing and clearing must not create the list: the value is still null after all three
    // calls.
    EXPECT_EQ(this->Count([&] { list->RemoveFromList(a); }), 0);
    EXPECT_EQ(this->Count([&] { list->RemoveAtFromList(0); }), 0);
    EXPECT_EQ(this->Count([&] { list->ClearList(); }), 0);
    EXPECT_EQ(list->Value(), nullptr);
    EXPECT_EQ(this->Count([&] { list->AddToList(a); }), 2);  // creation, then the append
    EXPECT_EQ(this->Count([&] { list->AddToList(a); }), 1);  // duplicates allowed
    EXPECT_EQ(this->Live(), (std::vector<typename TestFixture::ElementType*>{a, a}));
}

TYPED_TEST(HandleListRefTest, NotificationCountsWithAList) {
    auto* list = this->List;
    auto* a = this->Elements[0];
    auto* b = this->Elements[1];
    auto* c = this->Elements[2];
    using Elem = typename TestFixture::ElementType*;

    EXPECT_EQ(this->Count([&] { list->CheckListInitialize(); }), 1);
    EXPECT_EQ(this->Count([&] { list->CheckListInitialize(); }), 0);
    EXPECT_EQ(this->Count([&] { list->ClearList(); }), 1);  // already empty: still one
    // A range counts as one write: three elements, one notification.
    EXPECT_EQ(this->Count([&] { list->AddRangeToList(std::vector<Elem>{a, b, c}); }), 1);
    EXPECT_EQ(this->Live(), (std::vector<Elem>{a, b, c}));
    EXPECT_EQ(this->Count([&] { list->RemoveFromList(b); }), 1);
    EXPECT_EQ(this->Count([&] { list->RemoveFromList(b); }), 1);  // not in the list: still one
    EXPECT_EQ(this->Count([&] { list->AddToList(a); }), 1);
    // {a, b, c} loses b, the second removal finds nothing, and the append gives {a, c, a}.
    EXPECT_EQ(this->Live(), (std::vector<Elem>{a, c, a}));
    EXPECT_EQ(this->Count([&] { list->RemoveFromList(a); }), 1);  // the first occurrence
    EXPECT_EQ(this->Live(), (std::vector<Elem>{c, a}));
    // Index 1 of {c, a} is the remaining a.
    EXPECT_EQ(this->Count([&] { list->RemoveAtFromList(1); }), 1);
    EXPECT_EQ(this->Live(), (std::vector<Elem>{c}));
    EXPECT_EQ(this->Count([&] { list->ClearList(); }), 1);
    EXPECT_TRUE(this->Live().empty());
}

TYPED_TEST(HandleListRefTest, FreshListAssetCreatesItsListOnFirstAddRange) {
    auto* list = this->List;
    using Elem = typename TestFixture::ElementType*;
    // The empty range is still a write: one notification for creating the list and one for
    // appending nothing.
    EXPECT_EQ(this->Count([&] { list->AddRangeToList(std::vector<Elem>{}); }), 2);
    ASSERT_NE(list->Value(), nullptr);
    EXPECT_TRUE(list->Value()->empty());
}

TYPED_TEST(HandleListRefTest, AFailingSubscriberOfTheCreatingAppendLosesNoElementAndNoNotification) {
    auto* list = this->List;
    auto* a = this->Elements[0];
    auto* thrower = this->App().CreateObject("Thrower")->template AddComponent<TestSupport::ThrowingSubscriber>();
    // Subscribed after the counter, so each notification is counted first and then fails here.
    list->OnValueChanged.Add(thrower, &TestSupport::ThrowingSubscriber::Throw);
    using Elem = typename TestFixture::ElementType*;
    for (const bool range : {false, true}) {
        // Dropping the list makes the next append create it again. This write notifies too, so it
        // throws as well, but the null is stored all the same.
        EXPECT_THROW(list->SetValue(nullptr), std::runtime_error);
        // Both counters are cleared only now, because the reset above already raised them.
        this->Notified = 0;
        thrower->Calls = 0;
        if (range) {
            EXPECT_THROW(list->AddRangeToList(std::vector<Elem>{a}), std::runtime_error);
        } else {
            EXPECT_THROW(list->AddToList(a), std::runtime_error);
        }
        // Both notifications were made, each ended at the failing subscriber.
        EXPECT_EQ(this->Notified, 2) << range;
        EXPECT_EQ(thrower->Calls, 2) << range;
        // The element is in the list although the caller got an exception, so a caller that
        // catches it and appends again would store a duplicate.
        EXPECT_EQ(this->Live(), std::vector<Elem>{a}) << range;
    }
}

TYPED_TEST(HandleListRefTest, SettingAListStoresItItselfAndNotifiesOnce) {
    auto* list = this->List;
    using ListType = typename TestFixture::AssetType::List;
    auto shared = std::make_shared<ListType>();
    EXPECT_EQ(this->Count([&] { list->SetList(shared); }), 1);
    EXPECT_EQ(this->Count([&] { list->SetValue(shared); }), 1);  // unchanged: still one
    EXPECT_EQ(list->Value(), shared);
    // The element is added through the test's own pointer. The asset shows it because it holds
    // this very list and not a copy.
    shared->emplace_back(this->Elements[2]);
    EXPECT_EQ(list->Count(), 1u);
    EXPECT_EQ(list->At(0), this->Elements[2]);
    EXPECT_EQ(this->Count([&] { list->SetValue(nullptr); }), 1);
    EXPECT_EQ(list->Value(), nullptr);
}

TYPED_TEST(HandleListRefTest, AddingTheHeldListToItselfAppendsItOnce) {
    auto* list = this->List;
    auto* a = this->Elements[0];
    auto* b = this->Elements[1];
    using Elem = typename TestFixture::ElementType*;
    list->AddToList(a);
    list->AddToList(b);
    // The source is the list that grows. Walking it while appending could invalidate the iterators
    // or never reach the end, so exactly one copy of the old content is expected: {a, b} becomes
    // {a, b, a, b}.
    EXPECT_EQ(this->Count([&] { list->AddRangeToList(*list->Value()); }), 1);
    EXPECT_EQ(this->Live(), (std::vector<Elem>{a, b, a, b}));
}

TYPED_TEST(HandleListRefTest, RemoveAtOutsideTheListLogsAndChangesNothing) {
    auto* list = this->List;
    auto* a = this->Elements[0];
    using Elem = typename TestFixture::ElementType*;
    list->AddToList(a);
    // 1 is the first index past a list of one, -1 lies below it, and the largest int would expose
    // a range check that overflows.
    for (int index : {1, -1, 2147483647}) {
        // Cleared in each round, so the message found belongs to this index.
        this->Logs().Clear();
        EXPECT_EQ(this->Count([&] { list->RemoveAtFromList(index); }), 0) << index;
        EXPECT_TRUE(this->Logs().Has(LogLevel::Error, "Index " + std::to_string(index) + " is out of range of a list of 1"))
            << index;
        EXPECT_EQ(this->Live(), (std::vector<Elem>{a}));
    }
}

TYPED_TEST(HandleListRefTest, ElementsDestroyedWithTheirSceneReadAsAbsent) {
    auto* list = this->List;
    using Elem = typename TestFixture::ElementType*;
    list->AddRangeToList(this->Elements);
    this->App().RegisterScene(1, "Next", [](Scene& s) { s.CreateObject("Other"); });
    // The old scene's components are gone after this, so the pointers in Elements dangle and the
    // checks below compare with nullptr only.
    this->App().LoadSceneNow(1);
    EXPECT_EQ(list->Count(), 3u);  // the stale entries stay until the owner empties the list
    EXPECT_EQ(this->Live(), (std::vector<Elem>{nullptr, nullptr, nullptr}));
    EXPECT_EQ(list->At(0), nullptr);
    // At gives null both for a stale entry and for an index past the end; only Count tells them
    // apart.
    EXPECT_EQ(list->At(5), nullptr);
    list->RemoveFromList(nullptr);  // no live element equals nothing; still notifies, removes nothing
    EXPECT_EQ(list->Count(), 3u);
    list->ClearList();
    EXPECT_EQ(list->Count(), 0u);
}

class ObjectRefTest : public TestSupport::AppFixture {};

TEST_F(ObjectRefTest, WritingTheSameObjectTwiceNotifiesTwice) {
    auto* buyerRef = MakeAsset<BuyerRef>("BuyButton");
    auto* tableRef = MakeAsset<MergeTableRef>("Table");
    int buyerNotes = 0;
    int tableNotes = 0;
    buyerRef->OnValueChanged.Add([&] { ++buyerNotes; });
    tableRef->OnValueChanged.Add([&] { ++tableNotes; });
    EXPECT_EQ(buyerRef->Value(), nullptr);
    EXPECT_EQ(tableRef->Value(), nullptr);

    Vostrel::Scripts::UI::Buyer* buyer = nullptr;
    MergeTable* table = nullptr;
    // The pointers are set inside the builder and used right after the call, so the builder must
    // have run by the time LoadScene returns.
    LoadScene([&](Scene& s) {
        buyer = s.CreateObject("Buy")->AddComponent<Vostrel::Scripts::UI::Buyer>();
        table = s.CreateObject("Table")->AddComponent<MergeTable>();
    });
    buyerRef->SetValue(buyer);
    buyerRef->SetValue(buyer);
    tableRef->SetValue(table);
    tableRef->SetValue(table);
    EXPECT_EQ(buyerNotes, 2);
    EXPECT_EQ(tableNotes, 2);
    EXPECT_EQ(buyerRef->Value(), buyer);
    EXPECT_EQ(tableRef->Value(), table);

    App().Destroy(&buyer->Object());
    App().Destroy(&table->Object());
    // Nothing writes the assets here. After this frame their values read as null because the
    // objects are gone.
    RunFrames(1);
    EXPECT_EQ(buyerRef->Value(), nullptr);
    EXPECT_EQ(tableRef->Value(), nullptr);
}

}  // namespace
