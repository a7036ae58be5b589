#pragma once
#include <cstdint>

namespace Vostrel::Scripts::Extensions {

// Which two coordinates of a 3-D vector make its 2-D shadow.
enum class VectorPlane : std::int32_t {
    XY = 0,
    XZ = 1,
};

}  // namespace Vostrel::Scripts::Extensions
