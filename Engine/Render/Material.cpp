#include "Engine/Render/Material.h"

#include <vector>

namespace Engine {
namespace {

// Names resolved so far; an id is the position of its name. Ids never change
// within a process, so they may be resolved once and kept in statics.
struct PropertyNames {
    std::unordered_map<std::string, int> Ids;
    std::vector<std::string> Names;
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

}  // namespace

int Material::PropertyId(std::string_view name) {
    PropertyNames& n = Names();
    const std::string key(name);
    auto it = n.Ids.find(key);
    if (it != n.Ids.end()) return it->second;
    const int id = static_cast<int>(n.Names.size());
    n.Ids.emplace(key, id);
    n.Names.push_back(key);
    return id;
}

std::string Material::PropertyName(int id) {
    const PropertyNames& n = Names();
    if (id < 0 || static_cast<std::size_t>(id) >= n.Names.size()) return {};
    return n.Names[static_cast<std::size_t>(id)];
}

int Material::MainColorId() {
    static const int id = PropertyId(MAIN_COLOR);
    return id;
}

Color Material::GetColor(int id) const {
    auto it = _colors.find(id);
    return it == _colors.end() ? Color::White() : it->second;
}

float Material::GetFloat(int id, float fallback) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? fallback : it->second;
}

void Material::CopyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    Shader = other.Shader;
    _colors = other._colors;
    _floats = other._floats;
}

}  // namespace Engine
