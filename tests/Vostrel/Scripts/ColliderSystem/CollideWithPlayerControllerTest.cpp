// The plain car-contact trigger answers every contact.
#include "Vostrel/Scripts/ColliderSystem/CollideWithPlayerController.h"

#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/SceneObject.h"
#include "Support/AppFixture.h"

using Vostrel::Scripts::ColliderSystem::CollideWithPlayerController;

namespace {

class CollideWithPlayerControllerTest : public TestSupport::AppFixture {};

TEST_F(CollideWithPlayerControllerTest, EveryContactInvokesTheResponses) {
    LoadScene([](Engine::Scene&) {});
    Engine::SceneObject* trigger = App().CreateObject("Trigger");
    auto* c = trigger->AddComponent<CollideWithPlayerController>();
    // The counter is shared, so the response keeps it alive for as long as the component holds the
    // lambda, even past the end of this test's body.
    auto count = std::make_shared<int>(0);
    c->OnCollideEvent.AddStatic([count] { ++*count; });
    Engine::SceneObject* anyone = App().CreateObject("Anyone");
    // The same object touches three times and each contact counts, so the trigger keeps no record
    // of earlier contacts, unlike a collectible.
    for (int i = 0; i < 3; ++i) c->OnCollide(anyone->GetTransform(), Engine::Vector3::Zero());
    EXPECT_EQ(*count, 3);
}

}  // namespace
