#pragma once
#include <string>

namespace Vostrel::Scripts::TimeSystem {

// Short duration texts.
class TimeFormat {
public:
    TimeFormat() = delete;

    // The duration rounded to the nearest millisecond (halves away from zero)
    // as "{h}h {m}m {s}s" when it reaches an hour (hours counted in total, so
    // a day reads as 24h), else "{m}m {s}s" when it reaches a minute, else
    // "{s}s"; milliseconds are dropped. Plain decimal digits, no leading
    // zeros. A negative duration reads as 0 and one that is not a finite
    // number as "0s".
    static std::string FormatTime(float seconds);
};

}  // namespace Vostrel::Scripts::TimeSystem
