/*
 * Maps part categories to their save names and back; the reverse lookup goes through the forward
 * one, so each name is spelled in a single place.
 */
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"

namespace PhysicsMergeSystem {

std::string_view CategoryName(MergableObjectCategory category) {
    switch (category) {
        case MergableObjectCategory::Body: return "Body";
        case MergableObjectCategory::Engine: return "Engine";
        case MergableObjectCategory::Wheel: return "Wheel";
    }
    return {};
}

std::optional<MergableObjectCategory> CategoryFromName(std::string_view name) {
    // A new category must join this list as well as the switch, or its name could be written but
    // not read back.
    for (auto category : {MergableObjectCategory::Body, MergableObjectCategory::Engine, MergableObjectCategory::Wheel}) {
        if (name == CategoryName(category)) return category;
    }
    return std::nullopt;
}

}  // namespace PhysicsMergeSystem
