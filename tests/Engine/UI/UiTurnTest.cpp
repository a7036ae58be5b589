// Turned UI elements: an object turned about z draws its element turned about
// the element's pivot, with everything below it; the layout stays upright.
#include "Engine/UI/UiTurn.h"

#include <gtest/gtest.h>

#include "Engine/Input/Screen.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Engine/UI/UiSystem.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// On the phone screen (one reference pixel per pixel): a dial of 400 in the
// middle (centre 621, 1344); a needle 20 x 200 standing on the dial's centre,
// turning about its foot; a cap 20 x 20 at the needle's top.
class UiTurnTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Screen::SetSize(1242, 2688);
        LoadScene([this](Scene& s) {
            SceneObject* root = s.CreateObject("Root");
            root->AddComponent<UiRoot>();
            Dial = s.CreateObject("Dial", root)->AddComponent<ImageBlock>();
            Dial->SetSize(Length3::Fixed(400, 400));
            Needle = s.CreateObject("Needle", &Dial->Object())->AddComponent<ImageBlock>();
            Needle->SetSize(Length3::Fixed(20, 200));
            Needle->SetPosition(Length3::Fixed(0, 100));
            Needle->SetPivot({0.5f, 0.0f});
            Cap = s.CreateObject("Cap", &Needle->Object())->AddComponent<ImageBlock>();
            Cap->SetSize(Length3::Fixed(20, 20));
            Cap->SetAlignment({HorizontalAlignment::Center, VerticalAlignment::Top});
        });
    }

    static const UiDrawItem& ItemOf(const UiElement* e) {
        for (const UiDrawItem& item : UiSystem::DrawList())
            if (item.Element == e) return item;
        ADD_FAILURE() << "not drawn";
        static const UiDrawItem none;
        return none;
    }
    static Vector2 Drawn(const UiElement* e, Vector2 p) { return ItemOf(e).Turn.Apply(p); }
    void Turn(float degrees) { Needle->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, degrees)); }

    ImageBlock* Dial = nullptr;
    ImageBlock* Needle = nullptr;
    ImageBlock* Cap = nullptr;
};

void ExpectAt(Vector2 p, Vector2 expected) {
    EXPECT_NEAR(p.x, expected.x, 0.01f) << p.x << ", " << p.y;
    EXPECT_NEAR(p.y, expected.y, 0.01f) << p.x << ", " << p.y;
}

TEST_F(UiTurnTest, ATurnedBlockIsDrawnTurnedAboutItsPivotWithWhatLiesBelowIt) {
    Turn(-90);  // clockwise: the needle points right
    RunFrames(1);
    // The layout stays upright.
    EXPECT_EQ(Needle->ScreenRect(), UiRect(611, 1344, 631, 1544));
    ExpectAt(Drawn(Needle, {621, 1344}), {621, 1344});  // the foot stays on the centre
    ExpectAt(Drawn(Needle, {621, 1544}), {821, 1344});  // the top points right
    ExpectAt(Drawn(Cap, Cap->ScreenRect().Center()), {811, 1344});
    EXPECT_TRUE(ItemOf(Dial).Turn.IsNone());

    Turn(98);  // anticlockwise, a little below the left
    RunFrames(1);
    const Vector2 tip = Drawn(Needle, {621, 1544});
    EXPECT_NEAR(tip.x, 621 - 200 * std::sin(98 * 3.14159265f / 180), 0.05f);
    EXPECT_NEAR(tip.y, 1344 + 200 * std::cos(98 * 3.14159265f / 180), 0.05f);
    EXPECT_NEAR(ItemOf(Cap).Turn.Degrees, 98, 1e-4f);
}

TEST_F(UiTurnTest, AnUnturnedPivotMovesNothing) {
    Needle->SetPivot({0, 0});
    RunFrames(1);
    EXPECT_TRUE(ItemOf(Needle).Turn.IsNone());
    ExpectAt(Drawn(Needle, {611, 1544}), {611, 1544});
}

}  // namespace
