// Flying icons: placed over their source on the overlay, flown to their target, lent and given back.
#include "Vostrel/Scripts/UI/FlyingIcons.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Input/Screen.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Render/Camera.h"
#include "Engine/Services/UiParticleEmitter.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScreenImage.h"
#include "Engine/UI/UiBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/UI/FlyingUiIcon.h"
#include "Vostrel/Scripts/Utilities/ScreenEffects.h"

using namespace Engine;
using Vostrel::Scripts::ReferenceValue::TransformRef;
using Vostrel::Scripts::UI::FlyingIcons;
using Vostrel::Scripts::UI::FlyingUiIcon;
using Vostrel::Scripts::Utilities::ScreenEffects;

namespace {

// Switches for the parts of the scene that a spawn depends on. StackedUiCamera has an effect only
// together with MainCamera, since the UI camera goes into the main camera's stack.
struct SceneSetup {
    bool MainCamera = true;
    bool StackedUiCamera = false;
    bool Overlay = true;
};

class FlyingIconsTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Target = MakeAsset<TransformRef>("CoinTarget");
        Icon = MakeAsset<Template>("Coins");
        // Runs when a copy is built, not here, so Icon is already assigned when the lambda reads
        // it. It captures the fixture, which holds both assets.
        Icon->Build = [this](Scene& s) {
            SceneObject* o = s.CreateObject("Coins");
            auto* rect = o->AddComponent<RectTransform>();
            // Both anchors sit in the lower left corner, so the anchored position is measured from
            // there and can be compared directly with reference pixels.
            rect->SetAnchors({0, 0}, {0, 0});
            auto* emitter = o->AddComponent<UiParticleEmitter>();
            auto* icon = o->AddComponent<FlyingUiIcon>();
            icon->FlyTarget = Target;
            icon->IconParticles = emitter;
            icon->IconTemplate = Icon;
            // This link brings an icon back to the pool: when the emitter has finished, the icon
            // despawns itself. Without it the copy would stay lent out after its last particle.
            emitter->OnFinished.Add(icon, &FlyingUiIcon::Despawn);
            return o;
        };
    }

    // Replaces the scene and all the Transform pointers below; pointers taken from an earlier
    // scene must not be used afterwards. The Target and Icon assets stay the same.
    void Build(SceneSetup setup, int index = 0) {
        LoadScene(
            [this, setup](Scene& s) {
                if (setup.MainCamera) {
                    SceneObject* cam = s.CreateObject("Main");
                    Main = cam->AddComponent<Camera>();
                    Main->TaggedMain = true;
                    if (setup.StackedUiCamera) {
                        // Turned away: a world point seen through it would land elsewhere.
                        SceneObject* ui = s.CreateObject("UiCamera");
                        ui->GetTransform().SetEulerAngles({0, 90, 0});
                        Main->Stack = {ui->AddComponent<Camera>()};
                    }
                }
                SceneObject* canvas = s.CreateObject("Canvas");
                canvas->AddComponent<UiRoot>();
                if (setup.Overlay) {
                    SceneObject* overlay = s.CreateObject("Overlay", canvas);
                    auto* effects = overlay->AddComponent<ScreenEffects>();
                    effects->ScreenEffectImage = overlay->AddComponent<ScreenImage>();
                }
                SceneObject* button = s.CreateObject("BuyButton", canvas);
                auto* block = button->AddComponent<UiBlock>();
                block->SetSize(Length3::Fixed(200, 100));
                block->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Bottom});
                // The block is 200 x 100 with its lower left corner at (100, 300), so its centre
                // is at (100 + 200 / 2, 300 + 100 / 2) = (200, 350).
                block->SetPosition(Length3::Fixed(100, 300));
                UiSource = &button->GetTransform();
                SceneObject* wallet = s.CreateObject("Wallet", canvas);
                wallet->GetTransform().SetPosition({1000, 2500, 0});
                Wallet = &wallet->GetTransform();
                SceneObject* crate = s.CreateObject("Crate");
                // Straight ahead of the unrotated main camera, so it projects to the middle of the
                // screen whatever the aspect ratio.
                crate->GetTransform().SetPosition({0, 0, 10});
                WorldSource = &crate->GetTransform();
            },
            index);
        // Set after loading because Wallet exists only then. On a second Build this also turns the
        // shared target from the old wallet to the new one.
        Target->SetValue(Wallet);
    }

    static Vector2 Anchored(const FlyingUiIcon* icon) {
        return icon->Object().GetComponent<RectTransform>()->AnchoredPosition();
    }

    TransformRef* Target = nullptr;
    Template* Icon = nullptr;
    Camera* Main = nullptr;
    Transform* UiSource = nullptr;
    Transform* Wallet = nullptr;
    Transform* WorldSource = nullptr;
};

struct PlaceCase {
    std::string Name;
    int ScreenWidth, ScreenHeight;
    bool Stacked;
    bool FromUi;
    Vector3 WorldPoint;  // for world sources
    // In reference pixels, not screen pixels. The 2484 x 1344 screen is 4968 x 2688 reference
    // pixels, so its middle is (2484, 1344); that this equals the screen's pixel size is a
    // coincidence of the factor 2.
    Vector2 Expected;    // anchored position on the overlay
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Name; }

// The phone screen is 1242 x 2688 reference pixels; the wide one 4968 x 2688
// (its 2484 x 1344 pixels are half a reference pixel each). The buy button's
// centre is at (200, 350) reference pixels.
const PlaceCase PLACE_CASES[] = {
    {"AWorldSourceInTheMiddleOfTheView", 1242, 2688, false, false, {0, 0, 10}, {621, 1344}},
    {"AWorldSourceSeenByTheMainCameraEvenWithAUiCamera", 1242, 2688, true, false, {0, 0, 10}, {621, 1344}},
    {"AWorldSourceOnAWideScreen", 2484, 1344, false, false, {0, 0, 10}, {2484, 1344}},
    {"AUiSourceThroughTheMainCameraWhenNothingIsStacked", 1242, 2688, false, true, {}, {200, 350}},
    {"AUiSourceThroughTheStackedCamera", 1242, 2688, true, true, {}, {200, 350}},
    {"AUiSourceOnAWideScreen", 2484, 1344, false, true, {}, {200, 350}},
};

class FlyingIconsPlaceTest : public FlyingIconsTest, public ::testing::WithParamInterface<PlaceCase> {};

}  // namespace

TEST_P(FlyingIconsPlaceTest, TheIconIsAnchoredOverItsSource) {
    const PlaceCase& c = GetParam();
    // The size is set before the scene is built, so canvas, cameras and block all start with the
    // screen of this case.
    Screen::SetSize(c.ScreenWidth, c.ScreenHeight);
    Build({true, c.Stacked, true});
    // For UI sources this only moves the unused crate to the origin; the spawn below takes the
    // button instead.
    WorldSource->SetPosition(c.WorldPoint);
    FlyingUiIcon* icon = FlyingIcons::Spawn(6, *Icon, c.FromUi ? UiSource : WorldSource);
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(Anchored(icon).x, c.Expected.x, 0.05f);
    EXPECT_NEAR(Anchored(icon).y, c.Expected.y, 0.05f);
    // The icon must hang under the overlay itself, since its anchored position is relative to its
    // parent.
    EXPECT_EQ(icon->GetTransform().Parent(), &ScreenEffects::Instance()->GetTransform());
    EXPECT_EQ(icon->IconParticles->Bursts.front().Count, 6);
}

INSTANTIATE_TEST_SUITE_P(Places, FlyingIconsPlaceTest, ::testing::ValuesIn(PLACE_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(FlyingIconsTest, TheIconsFlyToTheTargetAndGoBackToThePool) {
    Build({});
    FlyingUiIcon* icon = FlyingIcons::Spawn(5, *Icon, WorldSource);
    // The emitter belongs to the pooled copy and stays with it, so this pointer also serves for
    // the second loan below.
    UiParticleEmitter* emitter = icon->IconParticles.Get();
    EXPECT_EQ(emitter->AttractorTarget(), Wallet);
    // Spawning only sets the burst up; the particles are emitted when a frame runs.
    RunFrames(1);
    EXPECT_EQ(emitter->EmittedCount(), 5);
    RunSeconds(3);
    EXPECT_EQ(emitter->ArrivedCount(), 5);
    EXPECT_FALSE(ObjectPool::IsLentOut(icon->Object()));
    EXPECT_EQ(ObjectPool::WaitingCount(*Icon), 1);
    // Lent again, the same copy bursts anew with its new count.
    FlyingUiIcon* again = FlyingIcons::Spawn(2, *Icon, UiSource);
    EXPECT_EQ(again, icon);
    RunFrames(1);
    // The count starts again with each loan: 2 here, not 5 + 2 = 7.
    EXPECT_EQ(emitter->EmittedCount(), 2);
}

TEST_F(FlyingIconsTest, AnIconSpawnsCopiesOfItsOwnTemplate) {
    Build({});
    FlyingUiIcon* first = FlyingIcons::Spawn(1, *Icon, WorldSource);
    // The first icon is still lent out, so spawning from its own template needs a second copy.
    first->Spawn(3, UiSource);
    EXPECT_EQ(ObjectPool::CopyCount(*Icon), 2);
    // Without a template the spawn logs an error and leaves the pool at 2 copies.
    first->IconTemplate = nullptr;
    first->Spawn(3, UiSource);
    EXPECT_EQ(ObjectPool::CopyCount(*Icon), 2);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, FlyingIcons::NO_TEMPLATE_ERROR));
}

TEST_F(FlyingIconsTest, WritingTheTargetRedirectsLiveAndPooledIcons) {
    Build({});
    FlyingUiIcon* live = FlyingIcons::Spawn(3, *Icon, WorldSource);
    FlyingUiIcon* pooled = FlyingIcons::Spawn(3, *Icon, WorldSource);
    // Despawned only after both were spawned; otherwise the second spawn would have reused the
    // first copy and there would be no pooled icon to compare with.
    pooled->Despawn();
    Transform* chest = &App().CreateObject("Chest")->GetTransform();
    Target->SetValue(chest);
    // No frame runs after the write, so the new target has to reach the icons within SetValue,
    // including the one waiting in the pool.
    EXPECT_EQ(live->IconParticles->AttractorTarget(), chest);
    EXPECT_EQ(pooled->IconParticles->AttractorTarget(), chest);
    // An empty target leaves them where they were headed; SetFlyTarget changes one icon only.
    Target->SetToNull();
    EXPECT_EQ(live->IconParticles->AttractorTarget(), chest);
    live->SetFlyTarget(Wallet);
    EXPECT_EQ(live->IconParticles->AttractorTarget(), Wallet);
    EXPECT_EQ(pooled->IconParticles->AttractorTarget(), chest);
    // The reference really is empty, so the icons above keep their own targets and do not read it
    // again.
    EXPECT_EQ(Target->Value(), nullptr);
}

TEST_F(FlyingIconsTest, ADestroyedTargetIsNoTarget) {
    Build({});
    FlyingUiIcon* icon = FlyingIcons::Spawn(3, *Icon, WorldSource);
    RunFrames(1);
    // The wallet goes after the particles were emitted, while Target still refers to it.
    App().Destroy(&Wallet->Object());
    RunSeconds(3);  // the icons live out their lifetime instead
    // The emitter must report null here and not a pointer to the destroyed transform.
    EXPECT_EQ(icon->IconParticles->AttractorTarget(), nullptr);
    EXPECT_FALSE(ObjectPool::IsLentOut(icon->Object()));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(FlyingIconsTest, IconsDestroyedWithTheirSceneLeaveThePoolAndUnsubscribe) {
    Build({});
    FlyingIcons::Spawn(3, *Icon, WorldSource);
    FlyingIcons::Spawn(3, *Icon, WorldSource)->Despawn();
    // The first icon was still out at the second spawn, so there are two copies with one
    // subscription each. Despawning does not unsubscribe.
    EXPECT_EQ(Target->OnValueChanged.Count(), 2u);
    Build({}, 1);
    RunFrames(1);
    EXPECT_EQ(ObjectPool::CopyCount(*Icon), 0);
    // Target outlives the scene, so a subscription left behind would call a destroyed icon at the
    // next write.
    EXPECT_EQ(Target->OnValueChanged.Count(), 0u);
    FlyingUiIcon* fresh = FlyingIcons::Spawn(4, *Icon, UiSource);
    ASSERT_NE(fresh, nullptr);
    // Wallet is now the new scene's object: the fresh icon takes the target's current value when
    // it is spawned.
    EXPECT_EQ(fresh->IconParticles->AttractorTarget(), Wallet);
    EXPECT_EQ(Target->OnValueChanged.Count(), 1u);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// One missing requirement per case, with the log text expected at each level.
struct MissingCase {
    std::string Name;
    SceneSetup Setup;
    bool NullSource;
    std::string Warning, Error;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.Name; }

const MissingCase MISSING_CASES[] = {
    {"NoMainCameraLendsNothing", {false, false, true}, false, "", ""},
    {"NoOverlayWarnsAndLendsNothing", {true, false, false}, false, FlyingIcons::NO_OVERLAY_WARNING, ""},
    {"NoSourceIsAnError", {true, false, true}, true, "", FlyingIcons::NO_SOURCE_ERROR},
};

class FlyingIconsMissingTest : public FlyingIconsTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(FlyingIconsMissingTest, NothingIsLent) {
    const MissingCase& c = GetParam();
    Build(c.Setup);
    EXPECT_EQ(FlyingIcons::Spawn(3, *Icon, c.NullSource ? nullptr : WorldSource), nullptr);
    // A count of 0 shows that the requirements are checked before a copy is made, so a refused
    // spawn leaves nothing to give back.
    EXPECT_EQ(ObjectPool::CopyCount(*Icon), 0);
    // Turns the expected text into the full list of log entries: none for an empty text, otherwise
    // exactly that one. An extra message therefore fails the test too.
    auto only = [](const std::string& text) { return text.empty() ? std::vector<std::string>{} : std::vector{text}; };
    EXPECT_EQ(Logs().Texts(LogLevel::Warning), only(c.Warning));
    EXPECT_EQ(Logs().Texts(LogLevel::Error), only(c.Error));
}

INSTANTIATE_TEST_SUITE_P(Missing, FlyingIconsMissingTest, ::testing::ValuesIn(MISSING_CASES),
                         [](const auto& info) { return info.param.Name; });
