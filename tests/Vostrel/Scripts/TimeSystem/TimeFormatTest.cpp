/*
 * Checks the text that TimeFormat::FormatTime makes from a number of seconds, with a table of
 * ordinary, boundary, negative and non-finite inputs and a separate test for the largest float.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Vostrel/Scripts/TimeSystem/TimeFormat.h"

using Vostrel::Scripts::TimeSystem::TimeFormat;

namespace {

struct FormatCase {
    float Seconds;
    const char* Expected;
};

TEST(TimeFormat, FormatsDurations) {
    const float inf = std::numeric_limits<float>::infinity();
    // Leading units that are zero are left out, while those below the largest one stay: 3600 gives
    // "1h 0m 0s", but 59.4 gives only "59s".
    const FormatCase cases[] = {
        {59.4f, "59s"},
        {75.0f, "1m 15s"},
        {3725.0f, "1h 2m 5s"},
        {3600.0f, "1h 0m 0s"},
        {0.0f, "0s"},
        {0.999f, "0s"},          // milliseconds are dropped
        {59.9996f, "1m 0s"},     // rounded to the millisecond first
        {60.0f, "1m 0s"},
        {3599.0f, "59m 59s"},
        {86400.0f, "24h 0m 0s"},  // whole days stay in the hours
        {90061.0f, "25h 1m 1s"},
        {-5.0f, "0s"},
        {-3725.0f, "0s"},
        {std::numeric_limits<float>::quiet_NaN(), "0s"},
        {inf, "0s"},
        {-inf, "0s"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(TimeFormat::FormatTime(c.Seconds), c.Expected) << "seconds " << c.Seconds;
    }
}

TEST(TimeFormat, HugeDurationsSaturateWithoutOverflow) {
    // The exact digits are left open; only the shape with hours and a closing seconds part is
    // required.
    std::string text = TimeFormat::FormatTime(std::numeric_limits<float>::max());
    EXPECT_EQ(text.back(), 's');
    EXPECT_NE(text.find('h'), std::string::npos);
}

}  // namespace
