// Press, hold and release reports.
#include "Vostrel/Scripts/InputHelpers/HoldInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Support/AppFixture.h"

using namespace Vostrel::Scripts::InputHelpers;
using Engine::ScriptedPointer;

namespace {

class HoldInputTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Hold = App().CreateObject("hold")->AddComponent<HoldInput>();
        Hold->OnHoldStart.Add([this] { Seen.push_back("start"); });
        Hold->OnHold.Add([this] { Seen.push_back("hold"); });
        Hold->OnHoldEnd.Add([this] { Seen.push_back("end"); });
        // Gets the activation frame out of the way, so that the pointer steps queued by a test
        // begin with the next frame.
        RunFrames(1);
    }
    HoldInput* Hold = nullptr;
    std::vector<std::string> Seen;
};

}  // namespace

// One pointer step is used per frame: the press gives start, the two waits give hold, the release
// gives end, the single wait gives nothing, and the tap gives start alone. That makes five reports
// in six frames.
TEST_F(HoldInputTest, ReportsOneListPerFrameInOrderOfPrecedence) {
    Hold->SetDetectionActive(true);
    ScriptedPointer::Press({1, 1});
    ScriptedPointer::Wait(2);
    ScriptedPointer::Release();
    ScriptedPointer::Wait();
    ScriptedPointer::Tap({2, 2});  // pressed and released together: the press wins
    RunFrames(6);
    EXPECT_EQ(Seen, (std::vector<std::string>{"start", "hold", "hold", "end", "start"}));
}

// The finger is already down when detection goes on, so the first report is a hold and not a
// start. Each call that switches off reports an end at once, even the second one, when detection
// is already off; the frame after them adds nothing.
TEST_F(HoldInputTest, InactiveUntilSwitchedOnAndSwitchingOffReportsAnEnd) {
    ScriptedPointer::Press({1, 1});
    RunFrames(2);
    EXPECT_TRUE(Seen.empty());
    Hold->SetDetectionActive(true);
    RunFrames(1);
    Hold->SetDetectionActive(false);
    Hold->SetDetectionActive(false);
    RunFrames(1);
    EXPECT_EQ(Seen, (std::vector<std::string>{"hold", "end", "end"}));
}
