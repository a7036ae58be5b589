#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PhysicsMergeSystem {

// The category of a part and of a car slot.
enum class MergableObjectCategory : std::int32_t {
    Body = 0,
    Engine = 1,
    Wheel = 2,
};

// How many categories there are (random categories are drawn over 0..2).
constexpr int MERGABLE_OBJECT_CATEGORY_COUNT = 3;

// "Body", "Engine" or "Wheel"; an empty text for a value outside the enumeration.
std::string_view CategoryName(MergableObjectCategory category);
// The category of exactly one of the three names; nothing for any other text.
std::optional<MergableObjectCategory> CategoryFromName(std::string_view name);

}  // namespace PhysicsMergeSystem
