// Value assets: writes and notifications, arithmetic, copies between assets.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/MissingObjectError.h"
#include "Engine/Core/ResponseList.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/StringRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ReferenceValue/Vector2Ref.h"
#include "Vostrel/Scripts/ReferenceValue/Vector3Ref.h"

using namespace Vostrel::Scripts::ReferenceValue;
using Engine::Handle;
using Engine::LogLevel;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// NaN compares unequal to everything, itself included, so a result that should be NaN needs
// std::isnan instead of an equality check.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Counts the notifications of one value asset.
struct Counter {
    int Count = 0;
    void Hit() { ++Count; }
    // Registers this counter by address. A counter that dies before its asset must be removed from
    // the list first, or a later write would call into a dead object.
    void Watch(RefValue& asset) { asset.OnValueChanged.Add(this, &Counter::Hit); }
};

// Adds nothing to the fixture; it gives the value asset cases a suite name of their own.
class ValueAssets : public TestSupport::AppFixture {};

// Assets do not compare the old value with the new one: the second identical write notifies again,
// so listeners cannot take a notification as proof of a change.
TEST_F(ValueAssets, EveryWriteNotifiesOnceEvenWhenTheValueIsUnchanged) {
    auto* flag = MakeAsset<BoolRef>("Flag");
    auto* number = MakeAsset<IntRef>("Number");
    auto* text = MakeAsset<StringRef>("Text");
    auto* v3 = MakeAsset<Vector3Ref>("V3");
    struct Case {
        RefValue* Asset;
        std::function<void()> Write;
    };
    // The setters take different value types, so each write is wrapped in a function and the loop
    // handles the assets through their common base.
    const std::vector<Case> cases = {
        {flag, [&] { flag->SetValue(true); }},
        {number, [&] { number->SetValue(4); }},
        {text, [&] { text->SetValue("go"); }},
        {v3, [&] { v3->SetValue({1, 2, 3}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asset->Name());
        Counter counter;
        counter.Watch(*c.Asset);
        c.Write();
        c.Write();
        EXPECT_EQ(counter.Count, 2);
        c.Asset->ValueHasChanged();  // notifies without writing
        EXPECT_EQ(counter.Count, 3);
        // The counter goes out of scope at the end of this pass while the asset lives on.
        c.Asset->OnValueChanged.Remove(&counter, &Counter::Hit);
    }
    EXPECT_TRUE(flag->Value());
    EXPECT_EQ(number->Value(), 4);
    EXPECT_EQ(text->Value(), std::optional<std::string>("go"));
    EXPECT_EQ(v3->Value(), Vector3(1, 2, 3));
}

// Division rounds to the nearest integer with halves going to the even one, while multiplication
// cuts toward zero: 7 / 2 = 3.5 gives 4, but 7 * 0.5 = 3.5 gives 3. Addition and subtraction wrap
// around at the int limits.
TEST_F(ValueAssets, IntArithmeticWrapsTruncatesAndRoundsHalfToEven) {
    enum class Op { Add, Subtract, Multiply, Divide };
    struct Case {
        int Start;
        Op Operation;
        // A float for all four operations. Add and Subtract cast it to int, so their amounts must
        // be whole numbers that fit.
        float Amount;
        int Expected;
    };
    // Results outside the int range stop at the nearest limit, and NaN becomes 0. So 5 / 0 is
    // infinity and gives INT_MAX, while 0 / 0 is NaN and gives 0.
    const Case cases[] = {
        {7, Op::Divide, 2, 4},    // 3.5 -> 4
        {5, Op::Divide, 2, 2},    // 2.5 -> 2
        {-5, Op::Divide, 2, -2},  // -2.5 -> -2
        {-7, Op::Divide, 2, -4},  // -3.5 -> -4
        {10, Op::Divide, 3, 3},
        {7, Op::Multiply, 0.5f, 3},
        {-7, Op::Multiply, 0.5f, -3},
        {3, Op::Multiply, -1.9f, -5},
        {INT_MAX, Op::Add, 1, INT_MIN},
        {INT_MIN, Op::Subtract, 1, INT_MAX},
        {INT_MIN, Op::Add, -1, INT_MAX},
        {40, Op::Subtract, 2, 38},
        // Quotients and products that are no integer go through the checked conversion.
        {5, Op::Divide, 0, INT_MAX},
        {-5, Op::Divide, 0, INT_MIN},
        {0, Op::Divide, 0, 0},
        {2, Op::Multiply, 1e30f, INT_MAX},
        {-2, Op::Multiply, 1e30f, INT_MIN},
        {2, Op::Multiply, NaN, 0},
        {2, Op::Multiply, Inf, INT_MAX},
    };
    auto* number = MakeAsset<IntRef>("Number");
    Counter counter;
    counter.Watch(*number);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << " op " << static_cast<int>(c.Operation) << " " << c.Amount);
        number->SetValue(c.Start);
        // Writing the start value has notified already, so the count is reset to cover the
        // operation alone.
        counter.Count = 0;
        switch (c.Operation) {
            case Op::Add: number->MathAdd(static_cast<int>(c.Amount)); break;
            case Op::Subtract: number->MathSubtract(static_cast<int>(c.Amount)); break;
            case Op::Multiply: number->MathMultiply(c.Amount); break;
            case Op::Divide: number->MathDivide(c.Amount); break;
        }
        EXPECT_EQ(number->Value(), c.Expected);
        EXPECT_EQ(counter.Count, 1);
    }
}

// The plain number follows ordinary float rules, so dividing by zero yields an infinity or NaN.
// The other kind limits each result to 0 through 1, as in 0.5 / 0.25 = 2, stored as 1, yet lets
// NaN through.
TEST_F(ValueAssets, NumberArithmeticHasNoGuardsAndTheZeroToOneNumberClamps) {
    enum class Op { Set, Add, Subtract, Multiply, Divide };
    struct Case {
        bool Clamped;
        float Start;
        Op Operation;
        float Amount;
        float Expected;  // NaN: not-a-number expected
    };
    const Case cases[] = {
        {false, 1.5f, Op::Add, 0.25f, 1.75f},
        {false, 1.5f, Op::Subtract, 2.0f, -0.5f},
        {false, 1.5f, Op::Multiply, -2.0f, -3.0f},
        {false, 3.0f, Op::Divide, 0.0f, Inf},
        {false, -3.0f, Op::Divide, 0.0f, -Inf},
        {false, 0.0f, Op::Divide, 0.0f, NaN},
        {false, 0.0f, Op::Set, 12.5f, 12.5f},
        {true, 0.8f, Op::Add, 0.5f, 1.0f},
        {true, 0.8f, Op::Subtract, 2.0f, 0.0f},
        {true, 0.5f, Op::Multiply, 0.5f, 0.25f},
        {true, 0.5f, Op::Divide, 0.25f, 1.0f},
        {true, 0.0f, Op::Set, 3.0f, 1.0f},
        {true, 0.5f, Op::Set, -0.1f, 0.0f},
        {true, 0.0f, Op::Divide, 0.0f, NaN},  // stored unchanged
        {true, 0.0f, Op::Set, NaN, NaN},
    };
    auto* plain = MakeAsset<FloatRef>("Plain");
    auto* unit = MakeAsset<Float01Ref>("Unit");
    // One counter can watch both assets because each case writes to just one of them.
    Counter counter;
    counter.Watch(*plain);
    counter.Watch(*unit);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Clamped ? "Float01Ref " : "FloatRef ") << c.Start << " op "
                                        << static_cast<int>(c.Operation) << " " << c.Amount);
        // A generic lambda, so the same steps run on either asset type by member name. It returns
        // the value read back from the asset, so clamping is included in the result.
        auto run = [&](auto& asset) {
            asset.SetValue(c.Start);
            counter.Count = 0;
            switch (c.Operation) {
                case Op::Set: asset.SetValue(c.Amount); break;
                case Op::Add: asset.MathAdd(c.Amount); break;
                case Op::Subtract: asset.MathSubtract(c.Amount); break;
                case Op::Multiply: asset.MathMultiply(c.Amount); break;
                case Op::Divide: asset.MathDivide(c.Amount); break;
            }
            return asset.Value();
        };
        const float result = c.Clamped ? run(*unit) : run(*plain);
        // EXPECT_FLOAT_EQ fails when either side is NaN, so those cases take their own check.
        if (std::isnan(c.Expected)) {
            EXPECT_TRUE(std::isnan(result)) << result;
        } else {
            EXPECT_FLOAT_EQ(result, c.Expected);
        }
        EXPECT_EQ(counter.Count, 1);
    }
}

// A new flag is false, so two toggles lead through true and back, each with its own notification.
TEST_F(ValueAssets, ToggleNegatesTheFlag) {
    auto* flag = MakeAsset<BoolRef>("Flag");
    Counter counter;
    counter.Watch(*flag);
    flag->Toggle();
    EXPECT_TRUE(flag->Value());
    flag->Toggle();
    EXPECT_FALSE(flag->Value());
    EXPECT_EQ(counter.Count, 2);
}

// Each target accepts certain source kinds. An int takes ints and both float kinds, the floats
// take each other but no int, and the vectors take each other. With a source of another kind,
// none, or a destroyed one, the target keeps its value but still notifies.
TEST_F(ValueAssets, CopiesFromAnyAssetTakeTheKindsOfTheirTableAndElseWriteBack) {
    auto* i = MakeAsset<IntRef>("I");
    auto* f = MakeAsset<FloatRef>("F");
    auto* f01 = MakeAsset<Float01Ref>("F01");
    auto* v2 = MakeAsset<Vector2Ref>("V2");
    auto* v3 = MakeAsset<Vector3Ref>("V3");
    auto* b = MakeAsset<BoolRef>("B");
    auto* gone = MakeAsset<FloatRef>("Gone");
    gone->SetValue(9.0f);
    // The handle is made while the asset exists and outlives it, which gives a reference to
    // something destroyed rather than an empty one.
    Handle<RefValue> destroyed(gone);
    App().Assets().Destroy(gone);

    auto* srcI = MakeAsset<IntRef>("SrcI");
    // Gets no value here: the cases that depend on its number set it in their Prepare step.
    auto* srcF = MakeAsset<FloatRef>("SrcF");
    auto* srcF01 = MakeAsset<Float01Ref>("SrcF01");
    auto* srcV2 = MakeAsset<Vector2Ref>("SrcV2");
    auto* srcV3 = MakeAsset<Vector3Ref>("SrcV3");
    srcI->SetValue(-6);
    srcF01->SetValue(0.75f);
    srcV2->SetValue({1, 2});
    srcV3->SetValue({1, 2, 3});

    struct Case {
        const char* Name;
        RefValue* Target;
        std::function<void()> Prepare;  // sets the target's start value and the sources
        std::function<void()> Copy;
        std::function<void()> Check;
    };
    // Conversions to int cut toward zero, so 2.9 gives 2, -2.9 gives -2 and 0.75 gives 0; NaN
    // gives 0 and -1e20 stops at INT_MIN. Going from 3-D to 2-D drops z, and going from 2-D to 3-D
    // sets z to 0, so (1, 2) replaces (9, 9, 9) as (1, 2, 0).
    const std::vector<Case> cases = {
        {"int from int", i, [&] { i->SetValue(1); }, [&] { i->SetToAnotherRef(srcI); },
         [&] { EXPECT_EQ(i->Value(), -6); }},
        {"int from number truncates", i, [&] { i->SetValue(1); srcF->SetValue(2.9f); },
         [&] { i->SetToAnotherRef(srcF); }, [&] { EXPECT_EQ(i->Value(), 2); }},
        {"int from negative number truncates", i, [&] { i->SetValue(1); srcF->SetValue(-2.9f); },
         [&] { i->SetToAnotherRef(srcF); }, [&] { EXPECT_EQ(i->Value(), -2); }},
        {"int from 0..1 number", i, [&] { i->SetValue(1); }, [&] { i->SetToAnotherRef(srcF01); },
         [&] { EXPECT_EQ(i->Value(), 0); }},
        {"int from not-a-number", i, [&] { i->SetValue(1); srcF->SetValue(NaN); }, [&] { i->SetToAnotherRef(srcF); },
         [&] { EXPECT_EQ(i->Value(), 0); }},
        {"int from huge number", i, [&] { i->SetValue(1); srcF->SetValue(-1e20f); },
         [&] { i->SetToAnotherRef(srcF); }, [&] { EXPECT_EQ(i->Value(), INT_MIN); }},
        {"int from flag keeps", i, [&] { i->SetValue(1); }, [&] { i->SetToAnotherRef(b); },
         [&] { EXPECT_EQ(i->Value(), 1); }},
        {"int from none keeps", i, [&] { i->SetValue(1); }, [&] { i->SetToAnotherRef(nullptr); },
         [&] { EXPECT_EQ(i->Value(), 1); }},
        {"number from int keeps", f, [&] { f->SetValue(4.5f); }, [&] { f->SetToAnotherRef(srcI); },
         [&] { EXPECT_FLOAT_EQ(f->Value(), 4.5f); }},
        {"number from none keeps", f, [&] { f->SetValue(4.5f); }, [&] { f->SetToAnotherRef(nullptr); },
         [&] { EXPECT_FLOAT_EQ(f->Value(), 4.5f); }},
        {"number from destroyed keeps", f, [&] { f->SetValue(4.5f); }, [&] { f->SetToAnotherRef(destroyed); },
         [&] { EXPECT_FLOAT_EQ(f->Value(), 4.5f); }},
        {"number from number", f, [&] { f->SetValue(4.5f); srcF->SetValue(-8.25f); },
         [&] { f->SetToAnotherRef(srcF); }, [&] { EXPECT_FLOAT_EQ(f->Value(), -8.25f); }},
        {"number from 0..1 number", f, [&] { f->SetValue(4.5f); }, [&] { f->SetToAnotherRef(srcF01); },
         [&] { EXPECT_FLOAT_EQ(f->Value(), 0.75f); }},
        {"0..1 from number clamps", f01, [&] { f01->SetValue(0.5f); srcF->SetValue(3.0f); },
         [&] { f01->SetToAnotherRef(srcF); }, [&] { EXPECT_FLOAT_EQ(f01->Value(), 1.0f); }},
        {"0..1 from 0..1", f01, [&] { f01->SetValue(0.5f); }, [&] { f01->SetToAnotherRef(srcF01); },
         [&] { EXPECT_FLOAT_EQ(f01->Value(), 0.75f); }},
        {"0..1 from int keeps", f01, [&] { f01->SetValue(0.5f); }, [&] { f01->SetToAnotherRef(srcI); },
         [&] { EXPECT_FLOAT_EQ(f01->Value(), 0.5f); }},
        {"2-D from 3-D", v2, [&] { v2->SetValue({9, 9}); }, [&] { v2->SetToAnotherRef(srcV3); },
         [&] { EXPECT_EQ(v2->Value(), Vector2(1, 2)); }},
        {"2-D from 2-D", v2, [&] { v2->SetValue({9, 9}); }, [&] { v2->SetToAnotherRef(srcV2); },
         [&] { EXPECT_EQ(v2->Value(), Vector2(1, 2)); }},
        {"2-D from number keeps", v2, [&] { v2->SetValue({9, 9}); }, [&] { v2->SetToAnotherRef(srcF); },
         [&] { EXPECT_EQ(v2->Value(), Vector2(9, 9)); }},
        {"3-D from 2-D", v3, [&] { v3->SetValue({9, 9, 9}); }, [&] { v3->SetToAnotherRef(srcV2); },
         [&] { EXPECT_EQ(v3->Value(), Vector3(1, 2, 0)); }},
        {"3-D from 3-D", v3, [&] { v3->SetValue({9, 9, 9}); }, [&] { v3->SetToAnotherRef(srcV3); },
         [&] { EXPECT_EQ(v3->Value(), Vector3(1, 2, 3)); }},
        {"3-D from none keeps", v3, [&] { v3->SetValue({9, 9, 9}); }, [&] { v3->SetToAnotherRef(nullptr); },
         [&] { EXPECT_EQ(v3->Value(), Vector3(9, 9, 9)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Runs before the counter is attached, because writing the target's start value notifies
        // as well.
        c.Prepare();
        Counter counter;
        counter.Watch(*c.Target);
        c.Copy();
        c.Check();
        // Holds for the refused copies too: they write the old value back, so a listener is called
        // even though nothing changed.
        EXPECT_EQ(counter.Count, 1);
        // Several cases share one target, so a counter left behind would be called by the next
        // case after its lifetime has ended.
        c.Target->OnValueChanged.Remove(&counter, &Counter::Hit);
    }
}

// These copies accept one source type each and treat a missing source as an error, unlike the
// copies from an arbitrary asset, which keep the value and notify.
TEST_F(ValueAssets, TypedCopiesTakeTheirSourceAndFailWithoutOne) {
    auto* flag = MakeAsset<BoolRef>("Flag");
    auto* srcFlag = MakeAsset<BoolRef>("SrcFlag");
    auto* text = MakeAsset<StringRef>("Text");
    auto* srcText = MakeAsset<StringRef>("SrcText");
    auto* place = MakeAsset<TransformRef>("Place");
    auto* srcPlace = MakeAsset<TransformRef>("SrcPlace");
    Engine::SceneObject* holder = nullptr;
    LoadScene([&](Engine::Scene& s) { holder = s.CreateObject("Holder"); });

    // With a source: the value is copied and notified once.
    Counter counter;
    counter.Watch(*flag);
    counter.Watch(*text);
    counter.Watch(*place);
    srcFlag->SetValue(true);
    flag->SetToAnotherRef(srcFlag);
    EXPECT_TRUE(flag->Value());
    srcText->SetValue("shared");
    text->SetToAnotherRef(srcText);
    EXPECT_EQ(text->Value(), std::optional<std::string>("shared"));
    // An absent text is a valid value of an existing source, so it is copied as absent and does
    // not count as a missing source.
    srcText->SetValue(std::nullopt);
    text->SetToAnotherRef(srcText);
    EXPECT_FALSE(text->Value().has_value());
    srcPlace->SetValue(&holder->GetTransform());
    place->SetToAnotherRef(srcPlace);
    EXPECT_EQ(place->Value(), &holder->GetTransform());
    // One copy for the flag, two for the text and one for the transform. The writes to the sources
    // do not count, since the counter watches the targets alone.
    EXPECT_EQ(counter.Count, 4);

    // Without a source (none, or destroyed): a missing-object error before
    // anything is written or notified.
    auto* goneFlag = MakeAsset<BoolRef>("GoneFlag");
    auto* goneText = MakeAsset<StringRef>("GoneText");
    auto* gonePlace = MakeAsset<TransformRef>("GonePlace");
    // Taken before the assets are destroyed, so that each type is tried with a dead handle as well
    // as with none.
    Handle<BoolRef> deadFlag(goneFlag);
    Handle<StringRef> deadText(goneText);
    Handle<TransformRef> deadPlace(gonePlace);
    App().Assets().Destroy(goneFlag);
    App().Assets().Destroy(goneText);
    App().Assets().Destroy(gonePlace);
    // The text was emptied above. A fresh value makes it visible if a failing copy were to clear
    // it, and the reset that follows drops the notification of this write.
    text->SetValue("kept");
    counter.Count = 0;
    const std::vector<std::function<void()>> failing = {
        [&] { flag->SetToAnotherRef(nullptr); },  [&] { flag->SetToAnotherRef(deadFlag); },
        [&] { text->SetToAnotherRef(nullptr); },  [&] { text->SetToAnotherRef(deadText); },
        [&] { place->SetToAnotherRef(nullptr); }, [&] { place->SetToAnotherRef(deadPlace); },
    };
    for (std::size_t k = 0; k < failing.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_THROW(failing[k](), Engine::MissingObjectError);
    }
    EXPECT_EQ(counter.Count, 0);
    // The failed copies must leave all three targets as they were, not just skip the notification.
    EXPECT_TRUE(flag->Value());
    EXPECT_EQ(text->Value(), std::optional<std::string>("kept"));
    EXPECT_EQ(place->Value(), &holder->GetTransform());
}

// The same failure that throws in a direct call is caught when it happens inside a response list:
// it is logged with the asset's name, and the entries behind it still run.
TEST_F(ValueAssets, ACopyWithoutSourceFromSceneDataIsLoggedAndTheListGoesOn) {
    auto* flag = MakeAsset<BoolRef>("Flag");
    auto* after = MakeAsset<IntRef>("After");
    Engine::ResponseList list;
    // An empty handle stands for a source that was left unset in the scene data.
    list.Add(flag, &BoolRef::SetToAnotherRef, Handle<BoolRef>());
    list.Add(after, &IntRef::SetValue, 3);
    list.Invoke();
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "BoolRef 'Flag': SetToAnotherRef has no source BoolRef"));
    EXPECT_FALSE(flag->Value());
    EXPECT_EQ(after->Value(), 3);
}

// Both the asset that was written and the one that copied from it must read null after the object
// is gone, so neither may hand out a stale pointer.
TEST_F(ValueAssets, TransformRefReadsAsAbsentOnceItsTransformIsDestroyed) {
    auto* place = MakeAsset<TransformRef>("Place");
    auto* copy = MakeAsset<TransformRef>("Copy");
    Engine::SceneObject* holder = nullptr;
    LoadScene([&](Engine::Scene& s) { holder = s.CreateObject("Holder"); });
    place->SetValue(&holder->GetTransform());
    copy->SetToAnotherRef(place);
    App().Destroy(holder);
    // Checks the assets a frame after the destroy call, not in the middle of it.
    RunFrames(1);
    EXPECT_EQ(place->Value(), nullptr);
    EXPECT_EQ(copy->Value(), nullptr);

    // SetToNull empties and notifies.
    Engine::SceneObject* other = App().CreateObject("Other");
    place->SetValue(&other->GetTransform());
    Counter counter;
    counter.Watch(*place);
    // Emptying counts as a write like any other and notifies once, although the transform itself
    // still exists.
    place->SetToNull();
    EXPECT_EQ(place->Value(), nullptr);
    EXPECT_EQ(counter.Count, 1);
}

// A handler that fails ends the notification; the value is stored already and
// the failure reaches the writer (whose dispatch point logs it).
TEST_F(ValueAssets, AFailingHandlerEndsTheNotificationAndReachesTheWriter) {
    auto* number = MakeAsset<IntRef>("Number");
    // Handlers run in the order they were added. The throwing one is placed between these two, so
    // the first is called and the second is not.
    Counter before, after;
    before.Watch(*number);
    number->OnValueChanged.Add([] { throw std::runtime_error("observer broke"); });
    after.Watch(*number);
    // The exception passes through SetValue to the caller, but the new value stays stored and is
    // not rolled back.
    EXPECT_THROW(number->SetValue(5), std::runtime_error);
    EXPECT_EQ(number->Value(), 5);
    EXPECT_EQ(before.Count, 1);
    EXPECT_EQ(after.Count, 0);

    // The same write made from a response list does not throw: the list logs the failure, and the
    // 6 is stored just as the 5 was.
    Engine::ResponseList writer;
    writer.Add(number, &IntRef::SetValue, 6);
    writer.Invoke();
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "observer broke"));
    EXPECT_EQ(number->Value(), 6);
}

// Removing a handler while the list is being run must not make the list skip the one behind it.
// The first write calls both, the second just the remaining one.
TEST_F(ValueAssets, AHandlerThatRemovesItselfIsFollowedByTheOthersAndNotCalledAgain) {
    auto* number = MakeAsset<IntRef>("Number");
    std::vector<std::string> calls;
    // Declared before the handler and captured by reference, because Add returns the token after
    // the lambda has been created. It has its real value by the time a write calls the handler.
    Engine::CallbackList<>::Token self = 0;
    self = number->OnValueChanged.Add([&] {
        calls.push_back("self");
        number->OnValueChanged.Remove(self);
    });
    number->OnValueChanged.Add([&] { calls.push_back("next"); });
    number->SetValue(1);
    number->SetValue(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "next", "next"}));
}

// Values written in one application run must not carry over into the next, even for assets made
// again under the same names.
TEST_F(ValueAssets, EveryApplicationStartBeginsAtZero) {
    // Makes one asset of each kind and checks its starting value before writing anything, so the
    // first call proves the defaults and the second proves that nothing survived the restart. Text
    // and transform start absent rather than empty or zero.
    auto writeAll = [&](bool write) {
        auto* b = MakeAsset<BoolRef>("B");
        auto* i = MakeAsset<IntRef>("I");
        auto* f = MakeAsset<FloatRef>("F");
        auto* f01 = MakeAsset<Float01Ref>("F01");
        auto* s = MakeAsset<StringRef>("S");
        auto* t = MakeAsset<TransformRef>("T");
        auto* v2 = MakeAsset<Vector2Ref>("V2");
        auto* v3 = MakeAsset<Vector3Ref>("V3");
        EXPECT_FALSE(b->Value());
        EXPECT_EQ(i->Value(), 0);
        EXPECT_EQ(f->Value(), 0.0f);
        EXPECT_EQ(f01->Value(), 0.0f);
        EXPECT_FALSE(s->Value().has_value());
        EXPECT_EQ(t->Value(), nullptr);
        EXPECT_EQ(v2->Value(), Vector2(0, 0));
        EXPECT_EQ(v3->Value(), Vector3(0, 0, 0));
        if (!write) return;
        b->SetValue(true);
        i->SetValue(3);
        f->SetValue(2);
        f01->SetValue(0.5f);
        s->SetValue("x");
        t->SetValue(&App().CreateObject("O")->GetTransform());
        v2->SetValue({1, 1});
        v3->SetValue({1, 1, 1});
    };
    writeAll(true);
    // The assets belong to the application, so pointers from before this call must not be used
    // after it; the lambda therefore makes its own each time.
    RestartApp();
    writeAll(false);
    // Eight are the assets made by the second call. Sixteen would mean that those of the first run
    // were still held.
    EXPECT_EQ(App().Assets().Count(), 8u);
}

}  // namespace
