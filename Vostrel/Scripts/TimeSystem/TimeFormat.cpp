/*
 * Turns a duration in seconds into a short text by rounding to whole milliseconds and then
 * splitting with integer division.
 */
#include "Vostrel/Scripts/TimeSystem/TimeFormat.h"

#include <cmath>

#include "Engine/Math/MathUtil.h"

namespace Vostrel::Scripts::TimeSystem {

std::string TimeFormat::FormatTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) return "0s";
    // std::round rounds halves away from zero; the conversion saturates.
    long long milliseconds = Engine::Math::CheckedToInt64(std::round(static_cast<double>(seconds) * 1000.0));
    // Rounding came first, so 59.9996 s is 60000 ms and reads "1m 0s", while 59.9 s is 59900 ms
    // and reads "59s".
    long long totalSeconds = milliseconds / 1000;
    long long hours = totalSeconds / 3600;
    long long minutes = (totalSeconds / 60) % 60;
    long long secs = totalSeconds % 60;
    if (hours > 0) {
        return std::to_string(hours) + "h " + std::to_string(minutes) + "m " + std::to_string(secs) + "s";
    }
    if (minutes > 0) return std::to_string(minutes) + "m " + std::to_string(secs) + "s";
    return std::to_string(secs) + "s";
}

}  // namespace Vostrel::Scripts::TimeSystem
