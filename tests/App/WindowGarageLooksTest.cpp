// The game's garage built in this process and drawn in a window under a
// virtual display with software GL: what a player must tell from the picture
// alone. Parts of each kind and level look apart; the merge tutorial's hand
// shows and sweeps; the switches, the buy button and the race button look
// different in their two states; the table stands out on the sky. Points are
// read from the laid-out UI and through the main camera, in window pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Backend/Window.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/Screen.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Render/Camera.h"
#include "Engine/Save/SaveStore.h"
#include "Engine/Services/FloatingNumber.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Scenes/GameScenes.h"
#include "Scenes/GaragePanel.h"
#include "Scenes/GarageTutorial.h"
#include "Scripts/Tutorial/MergeSceneTutorial.h"
#include "Support/AppFixture.h"
#include "Support/PngImage.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace {

using Engine::Color;
using Engine::UiRect;
using Engine::Vector2;
using Engine::Vector3;
using PhysicsMergeSystem::MergableObjectCategory;
using TestSupport::Near;
using Png = TestSupport::PngImage;

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float Distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
std::string Rgb(Color c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

class GarageLooksWindowTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Shot = DataFolder() / "shot.png";
        Game = std::make_unique<Scenes::GameScenes>(Scenes::RegisterGameScenes(App()));
    }
    void TearDown() override {
        _window.reset();
        AppFixture::TearDown();
    }

    void OpenGarage(bool firstVisit) {
        if (!firstVisit) App().Saves().SaveBool(Tutorial::MergeSceneTutorial::IS_MERGE_SCENE_TUTORIAL_COMPLETE, true);
        App().LoadSceneNow(Scenes::GARAGE_SCENE);
    }

    // Runs `frames` frames in the window (opened at the first call), with the
    // pointer events `first` on the first of them.
    void Frames(long frames, const std::vector<Engine::PointerEvent>& first = {}) {
        if (!Open()) return;
        for (long i = 0; i < frames; ++i) {
            Engine::BackendPoll poll = _window->Poll();
            if (i == 0) poll.Pointer.insert(poll.Pointer.end(), first.begin(), first.end());
            Engine::ApplyPoll(App(), poll);
            App().Frame(FRAME);
            _window->Present();
        }
    }
    // A tap at a window point: down in one frame, up in the next.
    void Tap(Vector2 at) {
        Frames(1, {Engine::PointerEvent::Down(at)});
        Frames(1, {Engine::PointerEvent::Up(at)});
    }
    // Runs `frames` more frames and reads back the last one.
    Png Shoot(long frames) {
        if (!Open()) return {};
        _window->ScreenshotAt(Shot, _window->PresentedFrames() + frames);
        Frames(frames);
        EXPECT_TRUE(_window->ScreenshotTaken());
        return Png::Load(Shot);
    }

    // Runs frames until `ready` holds after one (at most `frames` of them) and
    // reads that frame back.
    template <class Ready>
    Png ShootWhen(Ready ready, long frames) {
        if (!Open()) return {};
        for (long i = 0; i < frames; ++i) {
            Engine::ApplyPoll(App(), _window->Poll());
            App().Frame(FRAME);
            const bool now = ready();
            if (now) _window->ScreenshotAt(Shot, _window->PresentedFrames() + 1);
            _window->Present();
            if (now) return Png::Load(Shot);
        }
        ADD_FAILURE() << "never ready";
        return {};
    }

    // Where a world point shows in the window.
    static Vector2 OnScreen(Vector3 world) {
        const Vector3 p = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Engine::ImageBlock* Image(const std::string& object) {
        Engine::SceneObject* o = App().ActiveScene()->FindObject(object);
        return o ? o->GetComponent<Engine::ImageBlock>() : nullptr;
    }

    std::filesystem::path Shot;
    std::unique_ptr<Scenes::GameScenes> Game;

private:
    bool Open() {
        if (_window) return true;
        Engine::WindowOptions options;
        options.FrameCap = 0;
        options.Sound = false;
        std::string error;
        _window = Engine::Window::Open(options, error);
        if (!_window) ADD_FAILURE() << "no window: " << error;
        return _window != nullptr;
    }
    std::unique_ptr<Engine::Window> _window;
};

// ---------------------------------------------------------------- the parts

// What a point of a part shows: its paint, a dark detail, or the table around it.
enum class Seen { Paint, Dark, Table };
const char* Name(Seen s) { return s == Seen::Paint ? "paint" : s == Seen::Dark ? "dark" : "table"; }

struct PartCase {
    MergableObjectCategory Category;
    // At (0.13, 0) and (0, -0.13) from the part's middle, in world units on its top.
    Seen Side, Back;
};
const PartCase KINDS[] = {
    {MergableObjectCategory::Body, Seen::Table, Seen::Paint},   // a long, narrow shell
    {MergableObjectCategory::Engine, Seen::Paint, Seen::Table},  // a wide, shallow block
    {MergableObjectCategory::Wheel, Seen::Dark, Seen::Dark},     // a tyre around a rim
};

TEST_F(GarageLooksWindowTest, PartsOfEachKindAndLevelLookApart) {
    OpenGarage(false);
    RunFrames(2);
    const float top = Game->Garage.Options.PartSize;
    struct Placed {
        const PartCase* Kind;
        int Level;
        Engine::SceneObject* Part;
    };
    std::vector<Placed> placed;
    const float xs[] = {-1.3f, 0.0f, 1.3f};
    for (int k = 0; k < 3; ++k) {
        for (int level : {1, 2}) {
            const auto* data = Game->Garage.Data(KINDS[k].Category, level);
            ASSERT_NE(data, nullptr);
            const Vector3 at{xs[k], top * 0.5f, level == 1 ? -1.0f : 0.6f};
            placed.push_back({&KINDS[k], level, Engine::ObjectPool::LendAt(*data->Template.Get(), at)});
        }
    }
    const Png png = Shoot(30);
    ASSERT_TRUE(png) << "no screenshot";

    const Color table = png.At(OnScreen({0.0f, 0.0f, -1.9f}));
    auto seen = [&](Color c) {
        if (Luminance(c) < 0.2f) return Seen::Dark;
        if (Distance(c, table) < 0.12f) return Seen::Table;
        return Seen::Paint;
    };
    std::vector<Color> paints;
    for (const Placed& p : placed) {
        SCOPED_TRACE(std::string(PhysicsMergeSystem::CategoryName(p.Kind->Category)) + " level " +
                     std::to_string(p.Level));
        const Vector3 middle = p.Part->GetTransform().Position() + Vector3(0.0f, top * 0.5f, 0.0f);
        const Color side = png.At(OnScreen(middle + Vector3(0.13f, 0.0f, 0.0f)));
        const Color back = png.At(OnScreen(middle + Vector3(0.0f, 0.0f, -0.13f)));
        // Beside the level number.
        const Color paint = png.At(OnScreen(middle + Vector3(-0.06f, 0.0f, 0.0f)));
        EXPECT_EQ(Name(seen(side)), std::string(Name(p.Kind->Side))) << Rgb(side);
        EXPECT_EQ(Name(seen(back)), std::string(Name(p.Kind->Back))) << Rgb(back);
        EXPECT_EQ(Name(seen(paint)), std::string("paint")) << Rgb(paint);
        paints.push_back(paint);
    }
    // Levels 1 and 2 of a kind in paints far apart; every paint stands out on the table.
    for (std::size_t i = 0; i + 1 < paints.size(); i += 2) {
        EXPECT_GT(Distance(paints[i], paints[i + 1]), 0.3f) << Rgb(paints[i]) << " / " << Rgb(paints[i + 1]);
    }
    for (const Color& c : paints) EXPECT_GT(Distance(c, table), 0.4f) << Rgb(c);

    // The table's frame shows light around the wood, far from the sky's colour.
    const auto& o = Game->Garage.Options;
    const Color rim = png.At(OnScreen({0.0f, 0.0f, -o.TableHalfZ - Scenes::TABLE_RIM * 0.5f}));
    const Color sky = png.At({png.Width * 0.5f, 3.0f});
    EXPECT_GT(Luminance(rim), Luminance(sky) + 0.4f) << Rgb(rim) << " on " << Rgb(sky);
    EXPECT_GT(Luminance(rim), Luminance(table) + 0.25f) << Rgb(rim) << " around " << Rgb(table);
}

// ---------------------------------------------------------------- the slot labels

// The labels are white on the car and the sky.
bool Ink(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

TEST_F(GarageLooksWindowTest, DropHereLabelsKeepTheirLettersInTheirOwnBoxesAtTheTopOfTheirPulse) {
    OpenGarage(false);
    Frames(2);
    const Scenes::GaragePanel panel = Scenes::FindGaragePanel(App());
    std::vector<Engine::TextBlock*> labels;
    for (MergableObjectCategory c :
         {MergableObjectCategory::Wheel, MergableObjectCategory::Body, MergableObjectCategory::Engine}) {
        labels.push_back(panel.Label(c)->LevelText.Get());
        ASSERT_NE(labels.back(), nullptr);
        ASSERT_EQ(labels.back()->Text(), "DROP HERE!");
    }
    const Png png = ShootWhen([&] { return labels[0]->GetTransform().LocalScale().x > 1.12f; }, 120);
    ASSERT_TRUE(png) << "no screenshot";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        const UiRect r = labels[i]->ScreenRect();
        int inside = 0;
        for (float y = r.YMin; y < r.YMax; y += 1)
            for (float x = r.XMin; x < r.XMax; x += 1) inside += Ink(png.At({x, y})) ? 1 : 0;
        EXPECT_GT(inside, 40) << "no letters in the label's box";
        if (i == 0) continue;
        // Between this box and the one on its left, at the height of the letters.
        const UiRect left = labels[i - 1]->ScreenRect();
        EXPECT_LT(left.XMax, r.XMin) << "the boxes overlap";
        int between = 0;
        for (float y = r.YMin; y < r.YMax; y += 1)
            for (float x = left.XMax - 3; x < r.XMin + 3; x += 1) between += Ink(png.At({x, y})) ? 1 : 0;
        EXPECT_EQ(between, 0) << "letters spill out of the boxes";
    }
}

// ---------------------------------------------------------------- the tutorial hand

// White, well lit: the glove (the parts and the table are all darker).
bool Glove(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

TEST_F(GarageLooksWindowTest, TheTutorialHandShowsAfterThePurchaseAndSweeps) {
    OpenGarage(true);
    Frames(20);
    Scenes::GarageTutorial tutorial = Scenes::FindGarageTutorial(App());
    ASSERT_NE(tutorial.Hand.Get(), nullptr);
    EXPECT_FALSE(tutorial.Hand->ActiveSelf()) << "the hand shows before the purchase";

    Engine::ImageBlock* buy = Image("BuyButtonFace");
    ASSERT_NE(buy, nullptr);
    Tap(buy->ScreenRect().Center());
    Frames(30);
    ASSERT_TRUE(tutorial.Hand->ActiveInHierarchy()) << "no hand after the purchase";

    // Just below the fingertip, along the finger.
    auto finger = [&] {
        return OnScreen(tutorial.Hand->GetTransform().Position() + Vector3(0.0f, Scenes::HAND_LIFT, -0.06f));
    };
    const Png first = Shoot(1);
    const Vector2 a = finger();
    const Png second = Shoot(24);
    const Vector2 b = finger();
    ASSERT_TRUE(first && second) << "no screenshot";
    EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 15.0f) << "the hand does not move";
    EXPECT_TRUE(Glove(first.At(a))) << Rgb(first.At(a));
    EXPECT_TRUE(Glove(second.At(b))) << Rgb(second.At(b));
    EXPECT_FALSE(Glove(second.At(a))) << "the glove stays where it was";
}

// ---------------------------------------------------------------- buttons and switches

int DifferentPixels(const Png& a, const Png& b, const UiRect& r) {
    int n = 0;
    for (float y = r.YMin + 1; y < r.YMax - 1; y += 1)
        for (float x = r.XMin + 1; x < r.XMax - 1; x += 1) n += Distance(a.At({x, y}), b.At({x, y})) > 0.2f ? 1 : 0;
    return n;
}

TEST_F(GarageLooksWindowTest, EachSwitchLooksDifferentOnAndOff) {
    OpenGarage(false);
    for (const char* name : {"Sound", "Haptics"}) {
        SCOPED_TRACE(name);
        const Png on = Shoot(5);
        Engine::ImageBlock* face = Image(name);
        ASSERT_NE(face, nullptr);
        const UiRect r = face->ScreenRect();
        // Long enough for the press feedback to spring back.
        Tap(r.Center());
        const Png off = Shoot(30);
        Tap(r.Center());
        const Png onAgain = Shoot(30);
        ASSERT_TRUE(on && off && onAgain) << "no screenshot";
        const int changed = DifferentPixels(on, off, r);
        EXPECT_GT(changed, static_cast<int>(r.Width() * r.Height() * 0.1f)) << "on and off look alike";
        EXPECT_LT(DifferentPixels(on, onAgain, r), 10) << "switched on again, it looks different from on";
    }
}

TEST_F(GarageLooksWindowTest, TheBuyButtonLooksDifferentWhenThePriceCannotBePaid) {
    OpenGarage(false);
    Frames(2);
    Engine::ImageBlock* buy = Image("BuyButtonFace");
    ASSERT_NE(buy, nullptr);
    const int price = Game->Garage.BuyerRef->Value()->GetCost();
    Vostrel::Scripts::Manager::BalanceManager::SetBalance(price);
    const Png affordable = Shoot(3);
    Vostrel::Scripts::Manager::BalanceManager::SetBalance(price - 1);
    const Png unaffordable = Shoot(3);
    ASSERT_TRUE(affordable && unaffordable) << "no screenshot";
    const UiRect r = buy->ScreenRect();
    const Vector2 corner{r.XMin + 4, r.YMin + 4};
    const Color yes = affordable.At(corner), no = unaffordable.At(corner);
    EXPECT_GT(Distance(yes, no), 0.4f) << Rgb(yes) << " / " << Rgb(no);
    // Gold when it can be paid, grey when not.
    EXPECT_GT(yes.r - yes.b, 0.5f) << Rgb(yes);
    EXPECT_LT(std::abs(no.r - no.b), 0.1f) << Rgb(no);
}

// The price paid floats up over the sky, light on its dark blue, not over the
// gold button face.
TEST_F(GarageLooksWindowTest, ThePricePaidFloatsUpReadableOverTheSky) {
    OpenGarage(false);
    Vostrel::Scripts::Manager::BalanceManager::SetBalance(1000);
    Frames(2);
    Engine::ImageBlock* buy = Image("BuyButtonFace");
    ASSERT_NE(buy, nullptr);
    Tap(buy->ScreenRect().Center());
    const Png png = Shoot(10);
    ASSERT_TRUE(png) << "no screenshot";
    Engine::FloatingNumber* price = App().FindFirst<Engine::FloatingNumber>();
    ASSERT_NE(price, nullptr) << "no price floats up";
    ASSERT_TRUE(price->IsShowing());
    EXPECT_EQ(price->Text(), "-100");
    const Engine::UiRoot* root = Engine::UiRoot::Of(price->Object());
    ASSERT_NE(root, nullptr);
    const Vector3 at = price->GetTransform().Position() * root->ScaleFactor();
    const UiRect face = buy->ScreenRect();
    const UiRect around{at.x - 40, at.y - 15, at.x + 40, at.y + 15};
    EXPECT_GT(around.YMin, face.YMax) << "the price floats over the button";
    const Color sky = png.At({at.x, around.YMax + 20});
    int letters = 0;
    for (float y = around.YMin; y < around.YMax; y += 1)
        for (float x = around.XMin; x < around.XMax; x += 1) letters += Luminance(png.At({x, y})) > Luminance(sky) + 0.35f;
    EXPECT_GT(letters, 40) << "the price does not stand out on " << Rgb(sky);
}

TEST_F(GarageLooksWindowTest, TheRaceButtonLooksPlainlyDisabledUntilTheCarIsComplete) {
    // Money for a part: a garage that can still buy keeps the button closed until the car is complete.
    App().Saves().SaveInt("Balance_Money", 1000);
    OpenGarage(false);
    Engine::ImageBlock* race = Image("RaceButton");
    ASSERT_NE(race, nullptr);
    const Png disabled = Shoot(5);
    for (MergableObjectCategory c :
         {MergableObjectCategory::Body, MergableObjectCategory::Engine, MergableObjectCategory::Wheel}) {
        Engine::ObjectPool::LendAt(*Game->Garage.Data(c, 1)->Template.Get(), {0.0f, 0.2f, 0.0f})
            ->GetComponent<PhysicsMergeSystem::MergableObject>()
            ->DropToArea(Scenes::FindGarage(App()).Slot(c));
    }
    const Png enabled = Shoot(40);
    ASSERT_TRUE(disabled && enabled) << "no screenshot";
    const UiRect r = race->ScreenRect();
    const Vector2 corner{r.XMin + 4, r.YMin + 4};
    const Color on = enabled.At(corner), off = disabled.At(corner);
    const Color sky = disabled.At({r.XMin - 6, r.YMin + 4});
    // Green when it can be pressed; grey and dim, not a darker green, when not.
    EXPECT_GT(on.g - std::max(on.r, on.b), 0.3f) << Rgb(on);
    EXPECT_LT(std::abs(off.g - off.r), 0.06f) << Rgb(off);
    EXPECT_GT(Luminance(on) - Luminance(off), 0.3f) << Rgb(on) << " / " << Rgb(off);
    EXPECT_GT(Distance(off, sky), 0.1f) << "the disabled face vanishes into the sky";
}

}  // namespace
