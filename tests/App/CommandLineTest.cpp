/*
 * Passes argument lists straight to ParseCommandLine and checks the result it returns, without
 * starting the program. Refused lines are BadLine rows that two instantiations feed to one
 * parameterized test, while accepted lines are checked field by field in plain tests. A refusal
 * must leave Parsed empty and give exactly the expected Error, so a reworded message or a changed
 * limit in the parser has to be changed in these rows too.
 */
#include "App/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using App::CommandLineResult;
using App::ParseCommandLine;

// Name becomes the end of the gtest test name, so it may hold only letters and digits here and
// must be unique within its instantiation. Args leaves out the program's own name.
struct BadLine {
    const char* Name;
    std::vector<std::string> Args;
    std::string Error;
};

// gtest finds this by argument-dependent lookup; without it a failing row would be shown as the
// raw bytes of the struct.
void PrintTo(const BadLine& line, std::ostream* out) { *out << line.Name; }

class CommandLineRefusalTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineRefusalTest, NamesTheArgument) {
    const CommandLineResult result = ParseCommandLine(GetParam().Args);
    EXPECT_FALSE(result.Parsed.has_value());
    EXPECT_EQ(result.Error, GetParam().Error);
}

const std::string FRAMES_RANGE = " is not a whole number from 0 to 10000000";
const std::string SEE_HELP = " (merge-racer --help lists the arguments)";

// "-1" gets as far as the number check although it starts with a dash, while "--headless" after
// --frames counts as a missing value. "+5" and " 5" are forms the strtol family would take, so
// digits alone must pass. In the last row the good first --frames does not hide the bad second
// one.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, CommandLineRefusalTest,
    ::testing::Values(BadLine{"EmptyFrames", {"--frames", ""}, "merge-racer: --frames: ''" + FRAMES_RANGE},
                      BadLine{"WordFrames", {"--frames", "ten"}, "merge-racer: --frames: 'ten'" + FRAMES_RANGE},
                      BadLine{"TrailingText", {"--frames", "10x"}, "merge-racer: --frames: '10x'" + FRAMES_RANGE},
                      BadLine{"Fraction", {"--frames", "1.5"}, "merge-racer: --frames: '1.5'" + FRAMES_RANGE},
                      BadLine{"Negative", {"--frames", "-1"}, "merge-racer: --frames: '-1'" + FRAMES_RANGE},
                      BadLine{"Plus", {"--frames", "+5"}, "merge-racer: --frames: '+5'" + FRAMES_RANGE},
                      BadLine{"Space", {"--frames", " 5"}, "merge-racer: --frames: ' 5'" + FRAMES_RANGE},
                      BadLine{"JustOverTheLimit", {"--frames", "10000001"},
                              "merge-racer: --frames: '10000001'" + FRAMES_RANGE},
                      BadLine{"Beyond64Bits", {"--frames", "99999999999999999999999"},
                              "merge-racer: --frames: '99999999999999999999999'" + FRAMES_RANGE},
                      BadLine{"FramesAtTheEnd", {"--headless", "--frames"}, "merge-racer: --frames needs a value"},
                      BadLine{"FramesBeforeAnOption", {"--frames", "--headless"}, "merge-racer: --frames needs a value"},
                      BadLine{"EmptyDataDir", {"--data-dir", ""}, "merge-racer: --data-dir: the folder name is empty"},
                      BadLine{"DataDirAtTheEnd", {"--data-dir"}, "merge-racer: --data-dir needs a value"},
                      BadLine{"DataDirBeforeAnOption", {"--data-dir", "--frames", "3"},
                              "merge-racer: --data-dir needs a value"},
                      BadLine{"Unknown", {"--fast"}, "merge-racer: unknown argument '--fast'" + SEE_HELP},
                      BadLine{"JoinedValue", {"--frames=5"}, "merge-racer: unknown argument '--frames=5'" + SEE_HELP},
                      BadLine{"LaterArgumentBad", {"--frames", "5", "--frames", ""},
                              "merge-racer: --frames: ''" + FRAMES_RANGE}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.Name); });

TEST(CommandLineTest, ReadsWellFormedLines) {
    const CommandLineResult none = ParseCommandLine({});
    // An ASSERT, not an EXPECT: the lines below read through the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(none.Parsed.has_value());
    EXPECT_FALSE(none.Parsed->Headless);
    EXPECT_EQ(none.Parsed->Frames, 60);
    EXPECT_TRUE(none.Parsed->DataFolder.empty());

    // Zero frames is a valid count, and a folder name with a space stays whole because each
    // element is already one argument.
    const CommandLineResult full = ParseCommandLine({"--headless", "--frames", "0", "--data-dir", "saves dir"});
    ASSERT_TRUE(full.Parsed.has_value());
    EXPECT_TRUE(full.Parsed->Headless);
    EXPECT_EQ(full.Parsed->Frames, 0);
    EXPECT_EQ(full.Parsed->DataFolder, "saves dir");
    EXPECT_EQ(full.Error, "");

    // The upper limit itself is accepted and leading zeros do no harm. Only the first pair spells
    // out its type; the list's element type is deduced from it.
    for (const auto& [text, frames] : {std::pair<const char*, long>{"10000000", 10'000'000}, {"007", 7}}) {
        const CommandLineResult result = ParseCommandLine({"--frames", text});
        ASSERT_TRUE(result.Parsed.has_value()) << text;
        EXPECT_EQ(result.Parsed->Frames, frames) << text;
    }
}

// The lowest frame here is 1, unlike --frames, which takes 0.
const std::string SCREENSHOT_FORM = " is not FILE@FRAME with a frame from 1 to 10000000";

// A second instantiation of the same suite needs its own prefix. The two headless rows differ only
// in argument order and must give the same message.
INSTANTIATE_TEST_SUITE_P(
    BadScreenshots, CommandLineRefusalTest,
    ::testing::Values(BadLine{"NoFrame", {"--screenshot", "shot.png"}, "merge-racer: --screenshot: 'shot.png'" + SCREENSHOT_FORM},
                      BadLine{"NoFile", {"--screenshot", "@5"}, "merge-racer: --screenshot: '@5'" + SCREENSHOT_FORM},
                      BadLine{"FrameZero", {"--screenshot", "a.png@0"}, "merge-racer: --screenshot: 'a.png@0'" + SCREENSHOT_FORM},
                      BadLine{"WordFrame", {"--screenshot", "a.png@x"}, "merge-racer: --screenshot: 'a.png@x'" + SCREENSHOT_FORM},
                      BadLine{"Missing", {"--screenshot"}, "merge-racer: --screenshot needs a value"},
                      BadLine{"Headless", {"--screenshot", "a.png@5", "--headless"},
                              "merge-racer: --screenshot needs the window: it cannot be used with --headless"},
                      BadLine{"HeadlessFirst", {"--headless", "--screenshot", "a.png@5"},
                              "merge-racer: --screenshot needs the window: it cannot be used with --headless"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.Name); });

TEST(CommandLineTest, ReadsAScreenshotFileAndFrame) {
    const CommandLineResult result = ParseCommandLine({"--screenshot", "shots/a@b.png@120"});
    ASSERT_TRUE(result.Parsed.has_value()) << result.Error;
    EXPECT_EQ(result.Parsed->Screenshot, "shots/a@b.png");
    EXPECT_EQ(result.Parsed->ScreenshotFrame, 120);
    EXPECT_TRUE(ParseCommandLine({}).Parsed->Screenshot.empty());
}

}  // namespace
