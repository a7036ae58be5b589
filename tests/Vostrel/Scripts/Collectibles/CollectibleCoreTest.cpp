// A pick-up hovers and spins until its first contact collects it.
#include "Vostrel/Scripts/Collectibles/CollectibleCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Services/Spinner.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Collectibles/BasicCollectible.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"

using Engine::LogLevel;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;
using Vostrel::Scripts::Collectibles::BasicCollectible;
using Vostrel::Scripts::Collectibles::CollectibleCore;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventLogs;

namespace {

// Builds pick-ups with a separate model child and calls the contact handler directly, so no
// physics takes part. The shared event and effect template let a test count what a collection
// raised and spawned.
class CollectibleCoreTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Collected = MakeAsset<GameEvent>("Collected");
        Fx = MakeAsset<Engine::Template>("CollectFx", [](Engine::Scene& s) {
            SceneObject* o = s.CreateObject("CollectFx");
            // The template gets a rotation that the pick-up does not have, so a test can tell
            // whether a spawned copy keeps its own or takes the pick-up's.
            o->GetTransform().SetRotation(Quaternion::Euler({0.0f, 0.0f, 30.0f}));
            return o;
        });
        LoadScene([](Engine::Scene&) {});
    }
    // A pick-up at (1, 0.75, 10) whose model stands at local height 0.2; not yet alive until `configure` ran.
    BasicCollectible* Make(const std::function<void(BasicCollectible&)>& configure = {}) {
        SceneObject* o = App().CreateObject("Pickup");
        // The object stays inactive while it is put together, so the model, the event and the
        // test's own settings are in place when activation starts the component. Adding the
        // component to an active object would start it with empty fields.
        o->SetActive(false);
        o->GetTransform().SetPosition({1.0f, 0.75f, 10.0f});
        SceneObject* model = App().CreateObject("Model", o);
        model->GetTransform().SetLocalPosition({0.0f, 0.2f, 0.0f});
        auto* c = o->AddComponent<BasicCollectible>();
        c->Model = &model->GetTransform();
        c->CollectedEvent = Collected;
        if (configure) configure(*c);
        o->SetActive(true);
        return c;
    }
    // Each call makes another car, so a second touch comes from a different object and is still
    // expected to be ignored.
    void Touch(CollectibleCore& c) {
        SceneObject* car = App().CreateObject("Car");
        c.OnCollide(car->GetTransform(), Vector3::Zero());
    }

    GameEvent* Collected = nullptr;
    Engine::Template* Fx = nullptr;
};

TEST_F(CollectibleCoreTest, TheModelHoversUpAndBackOnSineEases) {
    BasicCollectible* c = Make([](BasicCollectible& p) {
        p.HoverEffect = true;
        p.HoverDistance = 0.5f;
        p.HoverDuration = 1.0f;
    });
    const Engine::Transform& model = *c->Model;
    float highest = 0.2f, lowest = 0.2f;
    // Four seconds cover two full cycles of one second up and one second down. The model moves
    // between its placed height of 0.2 and 0.2 + 0.5 = 0.7, so the hover distance goes upwards
    // only and is not split around the start.
    for (int i = 0; i < 60 * 4; ++i) {
        RunFrames(1);
        highest = std::max(highest, model.LocalPosition().y);
        lowest = std::min(lowest, model.LocalPosition().y);
    }
    EXPECT_NEAR(highest, 0.7f, 1e-3f);
    EXPECT_NEAR(lowest, 0.2f, 1e-3f);
    EXPECT_NEAR(model.LocalPosition().y, 0.2f, 0.02f) << "two rises and falls: back at the bottom";
    // Half a cycle more brings the model to the top again, which shows that the movement repeats
    // without an end.
    RunSeconds(1.0f);
    EXPECT_NEAR(model.LocalPosition().y, 0.7f, 0.02f) << "and up again";
    EXPECT_EQ(model.LocalPosition().x, 0.0f);
}

// At 90 degrees a second, one second turns the model's forward from +z to roughly the x axis. Its
// y stays near 0, since a turn about the world's up axis cannot tilt it.
TEST_F(CollectibleCoreTest, TheModelSpinsAboutTheWorldUpAxis) {
    BasicCollectible* c = Make([](BasicCollectible& p) {
        p.Rotation = true;
        p.RotationSpeed = 90.0f;
    });
    RunSeconds(1.0f);
    const auto* spinner = c->Model->Object().GetComponent<Engine::Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->DegreesPerSecond, Vector3(0.0f, 90.0f, 0.0f));
    EXPECT_TRUE(spinner->WorldSpace);
    const Vector3 forward = c->Model->Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_GT(std::fabs(forward.x), 0.5f) << "turned away from +z";
}

TEST_F(CollectibleCoreTest, TheFirstContactCollectsAndLaterOnesDoNothing) {
    BasicCollectible* c = Make([this](BasicCollectible& p) {
        // Keeps the object active after the first contact, so the second touch is turned away by
        // the collected state and not by the object being hidden.
        p.DisableOnCollect = false;
        p.CollectFx = Fx;
    });
    // Clears what was logged earlier, so the count below covers only the events of these two
    // contacts.
    GameEventLogs::ClearLogs();
    Touch(*c);
    Touch(*c);
    EXPECT_TRUE(c->IsCollected());
    EXPECT_TRUE(c->Object().ActiveSelf());
    ASSERT_EQ(GameEventLogs::Logs().size(), 1u);
    EXPECT_EQ(GameEventLogs::Logs()[0].Sender.Get(), &c->Object());
    // One copy for two contacts: the effect is guarded by the collected state just like the event.
    EXPECT_EQ(Engine::ObjectPool::CopyCount(*Fx), 1);
    SceneObject* fx = App().ActiveScene()->FindObject("CollectFx");
    ASSERT_NE(fx, nullptr);
    // The effect stands at height 1, neither at the pick-up's own 0.75 nor at the model's 0.75 +
    // 0.2 = 0.95, while x and z are the pick-up's.
    EXPECT_EQ(fx->GetTransform().Position(), Vector3(1.0f, 1.0f, 10.0f));
    EXPECT_TRUE(Quaternion::ApproxEqual(fx->GetTransform().Rotation(), Quaternion::Euler({0.0f, 0.0f, 30.0f})))
        << "the effect's own rotation";
}

// With DisableOnCollect left at its default the object is deactivated. Neither the missing effect
// nor the unset optional fields count as errors.
TEST_F(CollectibleCoreTest, ACollectedPickUpIsHiddenByDefault) {
    BasicCollectible* c = Make();
    Touch(*c);
    EXPECT_FALSE(c->Object().ActiveSelf());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// The hover needs a model and the contact needs an event. Each missing one is logged once, in the
// order the code meets them: the model when the component starts, the event at the contact. The
// pick-up is still marked collected and hidden.
TEST_F(CollectibleCoreTest, MissingPiecesAreLoggedAndTheRestRuns) {
    BasicCollectible* c = Make([](BasicCollectible& p) {
        p.Model = nullptr;
        p.HoverEffect = true;
        p.CollectedEvent = nullptr;
    });
    RunFrames(2);
    Touch(*c);
    EXPECT_TRUE(c->IsCollected());
    EXPECT_FALSE(c->Object().ActiveSelf());
    EXPECT_EQ(Logs().Texts(LogLevel::Error), (std::vector<std::string>{CollectibleCore::NO_MODEL_ERROR,
                                                                       CollectibleCore::NO_COLLECTED_EVENT_ERROR}));
}

}  // namespace
