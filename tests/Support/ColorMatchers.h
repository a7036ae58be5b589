/*
 * Compares colours for gtest assertions and prints both of them, with all four channels, when they
 * differ.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "Engine/Math/Color.h"

namespace TestSupport {

inline std::string ColorText(const Engine::Color& c) {
    std::ostringstream os;
    os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return os.str();
}

// Channel by channel within eps.
inline ::testing::AssertionResult ColorNear(Engine::Color x, Engine::Color y, float eps = 1e-5f) {
    // The bound is inclusive, and a NaN channel fails the match because any comparison with NaN is
    // false.
    if (std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps && std::fabs(x.b - y.b) <= eps &&
        std::fabs(x.a - y.a) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ColorText(x) << " is not " << ColorText(y);
}

}  // namespace TestSupport
