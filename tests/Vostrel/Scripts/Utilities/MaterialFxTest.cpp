// Material effects seen through the renderers: flash opacity and saturation
// over time, renderers switched on and off by the flicker, swaps and reverts.
#include "Vostrel/Scripts/Utilities/MaterialFx.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Primitives.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Utilities/IgnoreMaterialFx.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::IgnoreMaterialFx;
using Vostrel::Scripts::Utilities::MaterialFx;
using Companion = Vostrel::Scripts::Utilities::MaterialFxHelpers::MaterialFxRenderer;

namespace {

// Frames of an eighth of a second keep every sum exact.
constexpr float STEP = 0.125f;
// The height of the flash. Being below 1, it cannot be confused with a fully opaque layer when a
// test checks that the peak was reached.
constexpr float ALPHA = 0.8f;
// Differs from 1 on purpose: a grey fade starts at 1 while a revert must come back to 0.7, so the
// two can be told apart in a reading.
constexpr float ORIGINAL_SATURATION = 0.7f;

// The pointers below are null or stale until MakeCar has built the scene, so a test that reads
// Body, Skin or the others has to call it first. Paint and Box exist from SetUp on.
class MaterialFxTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Paint = MakeAsset<Material>("Paint");
        // The saturation is set on the shared asset before any renderer gets it, so the value the
        // effect remembers for each slot is 0.7.
        Paint->SetFloat(Companion::Saturation, ORIGINAL_SATURATION);
        Box = MakeAsset<Mesh>("Box", Primitives::Box());
    }

    // Car: Body (mesh), Skin (skinned), Glass (marked), Spare (inactive), and a
    // bystander sharing the paint. The effect is added last, like scene data.
    MaterialFx* MakeCar(bool addFx = true) {
        Car = App().CreateObject("Car");
        Body = AddMesh(App().CreateObject("Body", Car));
        Skin = App().CreateObject("Skin", Car)->AddComponent<SkinnedMeshRenderer>();
        Skin->SharedMesh = Box;
        // Two slots with the same paint let tests check slot 1 as well, which an effect that
        // drives only the first material would leave alone.
        Skin->SetSharedMaterials({Paint, Paint});
        SceneObject* glass = App().CreateObject("Glass", Car);
        Glass = AddMesh(glass);
        // The marker is in place before the effect is added at the end of this method, so the
        // effect meets a finished hierarchy.
        glass->AddComponent<IgnoreMaterialFx>();
        SceneObject* spare = App().CreateObject("Spare", Car);
        Spare = AddMesh(spare);
        // Switched off before the effect is added; the tests expect this renderer to be left out
        // of the driven ones.
        spare->SetActive(false);
        Bystander = AddMesh(App().CreateObject("Bystander"));
        return addFx ? Car->AddComponent<MaterialFx>() : nullptr;
    }
    MeshRenderer* AddMesh(SceneObject* o) { return o->AddComponent<MeshRenderer>(Box, Paint); }

    // Visibility in the middle of each quarter second ('H' hidden, 'V' visible);
    // `at(q)` runs at the start of quarter q.
    std::string Watch(Renderer* r, int quarters, const std::function<void(int)>& at = {}) {
        // A quarter is two frames of 0.125 s and the sample is taken between them, away from the
        // moments of switching. With quarter-second phases the samples fall at 0.125, 0.375, 0.625
        // s and so on, one inside each phase. Because the callback runs before the first frame,
        // its effect already shows in the letter of its own quarter.
        std::string shown;
        for (int q = 0; q < quarters; ++q) {
            if (at) at(q);
            RunFrames(1, STEP);
            shown += r->Enabled() ? 'V' : 'H';
            RunFrames(1, STEP);
        }
        return shown;
    }

    // Reads the renderer's own materials, not the shared asset, because the effect writes its
    // values to the instances.
    static float Flash(Renderer* r, int slot = 0) { return r->Materials()[slot]->GetFloat(Companion::Layer3Alpha); }
    // Falls back to 1 for a material that does not carry the property, such as a swapped-in one
    // before a fade has written to it.
    static float Saturation(Renderer* r) { return r->Materials()[0]->GetFloat(Companion::Saturation, 1.0f); }

    Material* Paint = nullptr;
    Mesh* Box = nullptr;
    SceneObject* Car = nullptr;
    MeshRenderer* Body = nullptr;
    SkinnedMeshRenderer* Skin = nullptr;
    MeshRenderer* Glass = nullptr;
    MeshRenderer* Spare = nullptr;
    MeshRenderer* Bystander = nullptr;
};

// Runs a flash and a flicker at the same time, so it also shows that neither cancels the other.
// After 8 frames, one second, the flash has held its peak since 0.5 s and the flicker has left the
// car hidden.
TEST_F(MaterialFxTest, DrivesActiveMeshAndSkinnedRenderersNotMarkedOnes) {
    MaterialFx* fx = MakeCar();
    const std::vector<Companion*> companions = fx->FxRenderers();
    ASSERT_EQ(companions.size(), 2u);
    EXPECT_EQ(companions[0]->GetRenderer(), Body);
    EXPECT_EQ(companions[1]->GetRenderer(), Skin);
    EXPECT_EQ(companions[1]->OriginalSaturations(), std::vector<float>({ORIGINAL_SATURATION, ORIGINAL_SATURATION}));
    fx->ChangeColor(Color::Red(), 0, 0.5f, ALPHA, true);
    fx->MakeInvisible(1, 0.25f, true);
    RunFrames(8, STEP);
    // Slot 1 is read here, not slot 0, to prove that every slot of the skinned renderer is driven.
    EXPECT_FLOAT_EQ(Flash(Skin, 1), ALPHA);
    EXPECT_EQ(Skin->Materials()[1]->GetColor(Companion::Layer3Color), Color::Red());
    EXPECT_FALSE(Body->Enabled());
    for (Renderer* untouched : std::vector<Renderer*>{Glass, Spare, Bystander}) {
        EXPECT_TRUE(untouched->Enabled());
        EXPECT_EQ(untouched->SharedMaterial(), Paint);  // never even instanced
    }
    // The flash layer must be written to instances only. If it reached the shared paint, the
    // bystander and everything else using the asset would flash too.
    EXPECT_FALSE(Paint->HasFloat(Companion::Layer3Alpha));
}

// Loops is the expected number of half-second passes. For n flicks of 1 or more it is 2n when
// returning and 2n - 1 when holding, so 2 flicks give 4 or 3. For zero or a negative count it is
// 1, whatever ReturnToOriginal says.
struct FlashCase {
    std::string Name;
    int FlickCount;
    bool ReturnToOriginal;
    int Loops;
};
// GoogleTest finds this overload through the namespace of the type and uses it to describe a
// failing case in words instead of raw bytes.
void PrintTo(const FlashCase& c, std::ostream* os) {
    *os << c.Name << ": " << c.FlickCount << " flicks" << (c.ReturnToOriginal ? ", returning" : "") << " -> " << c.Loops
        << " loops";
}

class MaterialFxFlash : public MaterialFxTest, public ::testing::WithParamInterface<FlashCase> {};

// Loop k (1-based) rises to ALPHA when odd and falls to 0 when even; the flash
// stays where its last loop ended.
TEST_P(MaterialFxFlash, PulsesLoopByLoopAndHoldsWhereTheLastLoopEnds) {
    const FlashCase& c = GetParam();
    MaterialFx* fx = MakeCar();
    fx->ChangeColor(Color::Red(), c.FlickCount, 0.5f, ALPHA, c.ReturnToOriginal);
    for (int k = 1; k <= c.Loops; ++k) {
        // Two frames are 0.25 s, half of a loop. The checks there only ask for a value strictly
        // between the ends, so they do not depend on the easing curve.
        RunFrames(2, STEP);
        EXPECT_GT(Flash(Body), 0.0f) << "middle of loop " << k;
        EXPECT_LT(Flash(Body), ALPHA) << "middle of loop " << k;
        RunFrames(2, STEP);
        EXPECT_FLOAT_EQ(Flash(Body), (k % 2 == 1) ? ALPHA : 0.0f) << "end of loop " << k;
    }
    // Another 5 s pass to show that no further loop starts and the final value is held. For 2
    // returning flicks the last loop is the fourth, which is even, so the flash rests at 0; for 2
    // holding flicks it is the third, so it rests at ALPHA.
    RunFrames(40, STEP);
    EXPECT_FLOAT_EQ(Flash(Body), (c.Loops % 2 == 1) ? ALPHA : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaterialFxFlash,
                         ::testing::Values(FlashCase{"TwoReturning", 2, true, 4}, FlashCase{"TwoHolding", 2, false, 3},
                                           FlashCase{"OneReturning", 1, true, 2}, FlashCase{"OneHolding", 1, false, 1},
                                           FlashCase{"ZeroReturningStillHolds", 0, true, 1},
                                           FlashCase{"NegativeHolds", -3, false, 1}),
                         [](const auto& info) { return info.param.Name; });

// Uses the parameterised fixture as a plain test, so GetParam must not be called here. Twice 1 <<
// 30 is 2147483648, one more than an int can hold, so a loop count computed as 2n in int would
// overflow. The count is still even in meaning, which is why the flash has to end at 0.
TEST_F(MaterialFxFlash, AHugeFlickCountStaysFiniteAndEndsWhereItsEvennessSays) {
    MaterialFx* fx = MakeCar();
    fx->ChangeColor(Color::Red(), 1 << 30, 0.5f, ALPHA, true);
    RunFrames(4, STEP);
    EXPECT_FLOAT_EQ(Flash(Body), ALPHA);
    Tweens::KillTarget(*fx, true);  // jumps to the end of the last loop
    EXPECT_FLOAT_EQ(Flash(Body), 0.0f);
}

// Shown needs eight letters, since the test watches eight quarters and then takes the letter at
// index 7.
struct FlickerCase {
    std::string Name;
    int FlickCount;
    bool StayInvisible;
    std::string Shown;  // visibility in the middle of each quarter second: 'H' hidden, 'V' visible
};
void PrintTo(const FlickerCase& c, std::ostream* os) {
    *os << c.Name << ": " << c.FlickCount << (c.StayInvisible ? " staying" : "") << " -> " << c.Shown;
}

class MaterialFxFlicker : public MaterialFxTest, public ::testing::WithParamInterface<FlickerCase> {};

TEST_P(MaterialFxFlicker, HidesNTimesOnRealTime) {
    const FlickerCase& c = GetParam();
    MaterialFx* fx = MakeCar();
    Time::SetScale(0.25f);  // the flicker ignores slow motion
    fx->MakeInvisible(c.FlickCount, 0.25f, c.StayInvisible);
    // Checked before any frame has run: the first hiding happens inside the call itself.
    EXPECT_FALSE(Body->Enabled());
    // At scale 0.25 a flicker on scaled time would stretch its first quarter-second hiding to a
    // full second and give HHHH at the start of every row.
    EXPECT_EQ(Watch(Body, 8), c.Shown);
    // By now two seconds have passed and the flicker is over, so the skinned renderer is sampled
    // in the ninth quarter and must show the same settled state as the last letter for the body.
    EXPECT_EQ(Watch(Skin, 1), c.Shown.substr(7));
}

// Each flick is one hidden quarter followed by a visible one, except that a staying flicker does
// not come back from its last hiding. Thrice gives HVHVH and then V, or H when staying.
INSTANTIATE_TEST_SUITE_P(Cases, MaterialFxFlicker,
                         ::testing::Values(FlickerCase{"OnceStaying", 1, true, "HHHHHHHH"},
                                           FlickerCase{"Once", 1, false, "HVVVVVVV"},
                                           FlickerCase{"ZeroIsOnce", 0, false, "HVVVVVVV"},
                                           FlickerCase{"Twice", 2, false, "HVHVVVVV"},
                                           FlickerCase{"ThriceStaying", 3, true, "HVHVHHHH"},
                                           FlickerCase{"Thrice", 3, false, "HVHVHVVV"}),
                         [](const auto& info) { return info.param.Name; });

// Left alone, this flicker would read HVHVHVVV. The revert comes at 0.25 s, so the later hidden
// quarters at index 2 and 4 have to disappear.
TEST_F(MaterialFxTest, RevertEndsARunningFlicker) {
    MaterialFx* fx = MakeCar();
    fx->MakeInvisible(3, 0.25f, false);
    EXPECT_EQ(Watch(Body, 8, [fx](int q) {
                  if (q == 1) fx->RevertToOriginal();
              }),
              "HVVVVVVV");
}

// The second flicker starts at 0.25 s and hides the body for that quarter, hence the second H. If
// the first one kept running, it would hide the body again in the quarter at index 2, where V is
// expected.
TEST_F(MaterialFxTest, ANewFlickerEndsTheRunningOne) {
    MaterialFx* fx = MakeCar();
    fx->MakeInvisible(3, 0.25f, false);
    EXPECT_EQ(Watch(Body, 8, [fx](int q) {
                  if (q == 1) fx->MakeInvisible(1, 0.25f, false);
              }),
              "HHVVVVVV");
}

TEST_F(MaterialFxTest, AnEffectInTheFirstFrameAlreadyWorks) {
    MaterialFx* fx = MakeCar();
    // No frame has run since the effect was created.
    fx->ChangeColor(Color::Blue(), 1, 0.5f, ALPHA, false);
    // Fade, revert and a second flash follow each other with no frame between them. Each has to
    // end its predecessor cleanly, so that only the last flash is left to reach its peak after 0.5
    // s.
    fx->MakeGreyscale(1.0f);
    fx->RevertToOriginal();
    fx->ChangeColor(Color::Blue(), 1, 0.5f, ALPHA, false);
    RunFrames(4, STEP);
    EXPECT_FLOAT_EQ(Flash(Body), ALPHA);
    EXPECT_EQ(Body->Materials()[0]->GetColor(Companion::Layer3Color), Color::Blue());
}

TEST_F(MaterialFxTest, GreyFadeRunsFromOneToZeroAndAFlashStopsItWhereItIs) {
    MaterialFx* fx = MakeCar();
    fx->MakeGreyscale(1.0f);
    RunFrames(1, STEP);
    // A linear fade would stand at 0.875 after an eighth of its time, so this bound also needs a
    // curve that starts slowly. The half-way value of 0.5 checked next fits a curve that is
    // symmetric about its middle.
    EXPECT_GT(Saturation(Body), 0.9f);  // from 1, not from the original 0.7
    RunFrames(3, STEP);
    const float reached = Saturation(Body);
    EXPECT_NEAR(reached, 0.5f, 1e-5f);
    // Starting a flash ends the fade without putting the saturation back. The 20 frames after it
    // are 2.5 s, far more than the half second the fade had left, so a surviving fade would have
    // reached 0.
    fx->ChangeColor(Color::Red(), 1, 0.5f, ALPHA, true);
    RunFrames(20, STEP);
    EXPECT_FLOAT_EQ(Saturation(Body), reached);
    fx->RevertToOriginal();
    EXPECT_FLOAT_EQ(Saturation(Body), ORIGINAL_SATURATION);
    EXPECT_FLOAT_EQ(Saturation(Skin), ORIGINAL_SATURATION);
}

TEST_F(MaterialFxTest, SwapThenRevertRestoresTheOriginalInstances) {
    MaterialFx* fx = MakeCar();
    // These pointers are kept from before the swap and compared with the ones after the revert:
    // the same instances must return, not new copies of the same paint.
    const std::vector<Material*> originals = Skin->Materials();
    Material* ghost = MakeAsset<Material>("Ghost");
    // The half-second fade is started before the swap and must carry on in the new materials, so
    // it cannot hold on to the materials it began with.
    fx->MakeGreyscale(0.5f);
    fx->SetMaterial(ghost);
    // Both slots are kept and each is filled with an instance of the ghost, not just the first.
    ASSERT_EQ(Skin->MaterialCount(), 2);
    EXPECT_EQ(Skin->Materials()[1]->Source(), ghost);
    RunFrames(8, STEP);  // the fade reaches the swapped materials
    EXPECT_FLOAT_EQ(Saturation(Skin), 0.0f);
    EXPECT_FALSE(ghost->HasFloat(Companion::Saturation));
    // Hides the renderer so that the revert has to restore visibility as well as materials,
    // saturation and flash.
    fx->MakeInvisible(1, 0.1f, true);
    fx->RevertToOriginal();
    EXPECT_EQ(Skin->Materials(), originals);
    EXPECT_TRUE(Skin->Enabled());
    EXPECT_FLOAT_EQ(Saturation(Skin), ORIGINAL_SATURATION);
    EXPECT_FLOAT_EQ(Flash(Skin), 0.0f);
}

TEST_F(MaterialFxTest, SetMaterialWithoutAMaterialIsRefused) {
    MaterialFx* fx = MakeCar();
    // A copy of the list, so the comparison after the refused call is with the materials the body
    // had before it.
    const std::vector<Material*> before = Body->Materials();
    fx->SetMaterial(nullptr);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, MaterialFx::NO_MATERIAL_ERROR));
    EXPECT_EQ(Body->Materials(), before);
    EXPECT_EQ(Body->Materials()[0], before[0]);
}

TEST_F(MaterialFxTest, EffectsEndWithTheirObject) {
    MaterialFx* fx = MakeCar();
    fx->ChangeColor(Color::Red(), 5, 0.5f, ALPHA, true);
    fx->MakeInvisible(5, 0.25f, false);
    // Only 0.25 s have passed. The flash needs ten loops, 5 s in all, and the flicker is still in
    // its early phases, so both are certainly running when the car is destroyed.
    RunFrames(2, STEP);
    App().Destroy(Car);
    RunFrames(2, STEP);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Five more seconds give any leftover callback time to fire on the destroyed renderers, which
    // would show up as a logged error.
    RunFrames(40, STEP);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(MaterialFxTest, RenderersOrMaterialsMissingFromSceneDataAreSkipped) {
    SceneObject* root = App().CreateObject("Root");
    App().CreateObject("Bare", root)->AddComponent<MeshRenderer>();  // no mesh, no material
    auto* gone = App().CreateObject("Gone", root)->AddComponent<MeshRenderer>(Box, MakeAsset<Material>("Temp"));
    // Destroyed after the renderer got it but before the effect is added, so the effect finds a
    // slot whose material no longer exists.
    App().Assets().Destroy(App().Assets().Find<Material>("Temp"));
    auto* fx = root->AddComponent<MaterialFx>();
    // Every kind of effect is started over the incomplete renderers in turn; all must run through
    // and log no error.
    fx->ChangeColor(Color::Red(), 1, 0.25f, ALPHA, true);
    fx->MakeGreyscale(0.25f);
    fx->SetMaterial(Paint);
    fx->MakeInvisible(2, 0.25f, false);
    RunFrames(10, STEP);
    fx->RevertToOriginal();
    EXPECT_TRUE(gone->Enabled());
    // The renderer's material was already gone when the effect was added, so after the swap and
    // the revert the slot is empty again and does not keep the swapped paint.
    EXPECT_EQ(gone->SharedMaterial(), nullptr);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(MaterialFxTest, WithoutRenderersTheEffectsStillRunToTheirEnd) {
    auto* fx = App().CreateObject("Empty")->AddComponent<MaterialFx>();
    EXPECT_TRUE(fx->FxRenderers().empty());
    fx->ChangeColor(Color::Red(), 1, 0.25f, ALPHA, true);
    fx->MakeInvisible(2, 0.25f, false);
    // One tween for each effect, not one for each renderer, so the count is two even with nothing
    // to drive.
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    // Two seconds are enough for both: the flash takes two loops of 0.25 s and the flicker at most
    // four phases of 0.25 s.
    RunFrames(16, STEP);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The flash is driven by a tween and not by the component's own updates, so switching the
// component off after the start must not keep it from its peak at 0.5 s.
TEST_F(MaterialFxTest, DisablingStopsNothing) {
    MaterialFx* fx = MakeCar();
    fx->ChangeColor(Color::Red(), 1, 0.5f, ALPHA, false);
    fx->SetEnabled(false);
    RunFrames(4, STEP);
    EXPECT_FLOAT_EQ(Flash(Body), ALPHA);
}

}  // namespace
