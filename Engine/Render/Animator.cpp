#include "Engine/Render/Animator.h"

#include "Engine/Math/MathUtil.h"

namespace Engine {

int Animator::ParameterId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

int Animator::GetInteger(int id) const { return Math::CheckedToInt(Read(id)); }

double Animator::Read(int id) const {
    auto it = _values.find(id);
    return it == _values.end() ? 0.0 : it->second;
}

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

void Animator::OnDisable() {
    if (!KeepStateOnDisable) _values.clear();
}

}  // namespace Engine
