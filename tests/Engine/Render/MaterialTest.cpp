// Material properties addressed by ids resolved from names.
#include "Engine/Render/Material.h"

#include <gtest/gtest.h>

#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Checks that names resolve to stable ids, and that a material keeps colours and floats under
// them, answers for unset ones with defaults and can take over another's whole state.
class MaterialTest : public TestSupport::AppFixture {
protected:
    const int TINT = Material::PropertyId("_Tint");
    const int GLOSS = Material::PropertyId("_Gloss");
};

TEST_F(MaterialTest, PropertyIdsAreStableAndDistinct) {
    EXPECT_EQ(TINT, Material::PropertyId("_Tint"));
    EXPECT_NE(Material::PropertyId("_Gloss"), TINT);
    EXPECT_EQ(Material::PropertyName(GLOSS), "_Gloss");
    // No property has the id -1, and its name reads as empty.
    EXPECT_EQ(Material::PropertyName(-1), "");
}

TEST_F(MaterialTest, UnsetPropertiesReadAsTheirDefaults) {
    Material m;
    const int unset = Material::PropertyId("_NeverSet");
    EXPECT_FALSE(m.HasColor(unset));
    EXPECT_EQ(m.GetColor(unset), Color::White());
    EXPECT_FALSE(m.HasFloat(unset));
    EXPECT_EQ(m.GetFloat(unset), 0.0f);
    // The second argument replaces the default of 0 for this call only.
    EXPECT_EQ(m.GetFloat(unset, 1.0f), 1.0f);
}

TEST_F(MaterialTest, ACopyTakesTheShaderAndEveryProperty) {
    Material a("Flash");
    a.SetColor(TINT, Color::Red());
    Material b;
    b.SetFloat(GLOSS, 0.3f);
    b.CopyPropertiesFrom(a);
    EXPECT_EQ(b.Shader, "Flash");
    EXPECT_EQ(b.GetColor(TINT), Color::Red());
    // The copy replaces and does not merge: b had a gloss of its own, but a has none, so it is
    // gone.
    EXPECT_FALSE(b.HasFloat(GLOSS));
}

}  // namespace
