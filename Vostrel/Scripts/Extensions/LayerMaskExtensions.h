#pragma once
#include <cstdint>

namespace Vostrel::Scripts::Extensions {

class LayerMaskExtensions {
public:
    // True when bit `layer & 31` of the mask is set (so layer 33 tests bit 1).
    static constexpr bool Contains(std::uint32_t mask, int layer) {
        return ((mask >> static_cast<unsigned>(layer & 31)) & 1u) != 0;
    }
};

}  // namespace Vostrel::Scripts::Extensions
