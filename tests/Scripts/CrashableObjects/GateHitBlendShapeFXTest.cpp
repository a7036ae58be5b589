// The gate bends once, at its first contact: blend shape 0 goes from 0 to
// 100 over 0.2 s of game time.
#include "Scripts/CrashableObjects/GateHitBlendShapeFX.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Support/RaceCrashFixture.h"
#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

using CrashableObjects::GateHitBlendShapeFX;
using Engine::LogLevel;
using Engine::Vector3;
using TestSupport::GateSetup;
using TestSupport::RaceCrashOptions;
using Vostrel::Scripts::TimeSystem::TimescaleManager;

namespace {

// Brings a gate with a bendable mesh into contact with the car, by driving or by hand, and reads
// the weight of blend shape 0 back from the mesh. LoadBendingGate has to come first, since it
// stores the component that Weight and Touch work on. Touch calls OnCollide directly, so a test
// can time or repeat a contact without driving.
class GateHitBlendShapeFXTest : public TestSupport::RaceCrashFixture {
protected:
    void LoadBendingGate() {
        RaceCrashOptions o;
        o.Race.WallZ.clear();
        GateSetup gate;
        gate.Z = 30.0f;
        gate.WithBend = true;
        o.Gates = {gate};
        LoadCrashRace(o);
        ASSERT_EQ(C.Bends.size(), 1u);
        Bend = C.Bends[0];
    }
    float Weight() const { return Bend->GateMesh->GetBlendShapeWeight(0); }
    void Touch() { Bend->OnCollide(R.Car->GetTransform(), Vector3(0.0f, 1.0f, 29.0f)); }

    GateHitBlendShapeFX* Bend = nullptr;
};

TEST_F(GateHitBlendShapeFXTest, TheCarBendsTheGateFully) {
    LoadBendingGate();
    EXPECT_EQ(Weight(), 0.0f);
    Go();
    ASSERT_TRUE(RunUntil([&] { return Bend->IsCollided(); }));
    RunSeconds(0.3f);
    EXPECT_EQ(Weight(), 100.0f);
    EXPECT_TRUE(C.Gates[0]->IsColliding()) << "the gate's own trigger served the gate";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(GateHitBlendShapeFXTest, TheBendTakesAFifthOfASecondOfGameTime) {
    LoadBendingGate();
    TimescaleManager::SetTimescale(0.5f);
    Touch();
    RunSeconds(0.2f);  // 0.1 s of game time
    EXPECT_GT(Weight(), 0.0f);
    EXPECT_LT(Weight(), 100.0f);
    // Adds 0.125 s of game time to the first 0.1, and 0.225 is past the 0.2 the bend takes.
    RunSeconds(0.25f);
    EXPECT_EQ(Weight(), 100.0f);
}

TEST_F(GateHitBlendShapeFXTest, OnlyTheFirstContactBends) {
    LoadBendingGate();
    Touch();
    RunSeconds(0.3f);
    // 40 is neither the start nor the end of the bend, so a second bend would show as a changed
    // weight.
    Bend->GateMesh->SetBlendShapeWeight(0, 40.0f);
    Touch();
    RunSeconds(0.3f);
    EXPECT_EQ(Weight(), 40.0f);
}

TEST_F(GateHitBlendShapeFXTest, AGateWithoutItsMeshLogsAndIsSpent) {
    LoadBendingGate();
    Bend->GateMesh = nullptr;
    Touch();
    // The second contact has to stay silent: the first one already used the gate up, so the error
    // appears once.
    Touch();
    EXPECT_TRUE(Bend->IsCollided());
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{GateHitBlendShapeFX::NO_MESH_ERROR});
}

}  // namespace
