/*
 * Stores and looks up animation parameters in a separate map per kind, so one id can hold a flag,
 * a number, an integer and a trigger at once without a clash.
 */
#include "Engine/Render/Animator.h"

namespace Engine {

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits, read as a signed id.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from sign-extending and flipping the upper 24 bits of the
        // hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool Animator::GetBool(int id) const {
    auto it = _bools.find(id);
    return it != _bools.end() && it->second;
}

float Animator::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it != _floats.end() ? it->second : 0.0f;
}

int Animator::GetInteger(int id) const {
    auto it = _ints.find(id);
    return it != _ints.end() ? it->second : 0;
}

bool Animator::GetTrigger(int id) const { return _triggers.count(id) != 0; }

void Animator::SetBoneTransform(HumanBone bone, Transform* transform) {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= HUMAN_BONE_COUNT) return;
    _bones[static_cast<std::size_t>(i)] = transform;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= HUMAN_BONE_COUNT) return nullptr;
    return _bones[static_cast<std::size_t>(i)].Get();
}

// The bone map stays; just the four parameter maps are emptied.
void Animator::OnDisable() {
    if (KeepStateOnDisable) return;
    _bools.clear();
    _floats.clear();
    _ints.clear();
    _triggers.clear();
}

}  // namespace Engine
