/*
 * Ranks part data by level and then category, which is also the test for identical parts, and
 * derives a level from the digits ending an asset's name.
 */
#include "Scripts/PhysicsMergeSystem/MergableObjectData.h"

#include "Engine/Core/Log.h"

namespace PhysicsMergeSystem {
namespace {

int Order(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int MergableObjectData::CompareTo(const MergableObjectData* other) const {
    if (other == this) return 0;
    if (!other) return 1;
    // Category counts only on equal levels: a level 2 Wheel against a level 3 Body gives -1.
    if (Level != other->Level) return Order(Level, other->Level);
    return Order(static_cast<int>(Category), static_cast<int>(other->Category));
}

void MergableObjectData::SetLevel() {
    const std::string& name = Name();
    // The length test comes first because size() - 2 would wrap around on a shorter name.
    if (name.size() < 2 || !IsDigit(name[name.size() - 2]) || !IsDigit(name.back())) {
        Engine::Log::Error("Part data name must end in two digits: " + name, this);
        return;
    }
    // Just two digits are read, so "Wheel12" gives 12 but "Wheel107" gives 7.
    Level = (name[name.size() - 2] - '0') * 10 + (name.back() - '0');
}

}  // namespace PhysicsMergeSystem
