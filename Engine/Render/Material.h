#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine/Core/Asset.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"

namespace Engine {

// How a surface is drawn: the shader it is drawn with (by name) and that
// shader's colour and number properties. Properties are addressed by an id
// resolved once from the property's name (PropertyId); a property never set
// reads as its default (the colour white, the number 0) and HasColor /
// HasFloat tell whether it was set.
//
// A material is an asset shared by every renderer that shows it; a renderer
// hands out its own copies (instances) for per-object changes
// (Renderer::Materials).
class Material : public Asset {
public:
    // The main colour property every shader reads ("_Color").
    static constexpr const char* MAIN_COLOR = "_Color";

    Material() = default;
    explicit Material(std::string shader) : Shader(std::move(shader)) {}
    ~Material() override = default;

    // The same name always gives the same id within a process; different names
    // never share an id. The empty name has an id like any other.
    static int PropertyId(std::string_view name);
    // The name an id was resolved from ("" for an id no name gave).
    static std::string PropertyName(int id);

    std::string Shader = "Standard";

    void SetColor(int id, Color c) { _colors[id] = c; }
    Color GetColor(int id) const;
    bool HasColor(int id) const { return _colors.count(id) != 0; }
    void SetFloat(int id, float v) { _floats[id] = v; }
    float GetFloat(int id, float fallback = 0.0f) const;
    bool HasFloat(int id) const { return _floats.count(id) != 0; }

    // The main colour (property MAIN_COLOR).
    Color MainColor() const { return GetColor(MainColorId()); }
    void SetMainColor(Color c) { SetColor(MainColorId(), c); }

    // Takes the shader and every property of `other` (its own ones are dropped).
    void CopyPropertiesFrom(const Material& other);
    // The material this one was copied from as an instance (nullptr for an asset).
    const Material* Source() const { return _source.Get(); }

    const std::unordered_map<int, Color>& Colors() const { return _colors; }
    const std::unordered_map<int, float>& Floats() const { return _floats; }

private:
    friend class Renderer;
    static int MainColorId();

    std::unordered_map<int, Color> _colors;
    std::unordered_map<int, float> _floats;
    Handle<Material> _source;
};

}  // namespace Engine
