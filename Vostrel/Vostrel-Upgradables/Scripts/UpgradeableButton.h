#pragma once
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Vostrel/Scripts/UI/Buyer.h"
#include "Vostrel/Vostrel-Upgradables/Scripts/UpgradableSo.h"

namespace Vostrel_Upgradables::Scripts {

// The UI row of one upgrade: shows its icon, name and level or value, and
// buys its next level through a Buyer (whose OnBuySuccess calls
// BuySuccessful in scene data).
class UpgradeableButton : public Engine::Component {
public:
    static constexpr const char* MAX_TEXT = "MAX";

    struct CurrentValueTextDetail {
        enum class TextType : std::int32_t {
            Level = 0,
            Value = 1,
        };
        TextType Type = TextType::Level;
        std::string Prefix;
        std::string Suffix;
        Engine::Handle<Engine::TextBlock> Text;

        // Writes s into the text block (nothing without one).
        void SetText(const std::string& s) const;
    };

    struct CostTextDetail {
        std::string Prefix;
        std::string Suffix;
        Engine::Handle<Engine::TextBlock> Text;

        void SetText(const std::string& s) const;
    };

    Engine::Handle<UpgradableSo> UpgradeData;
    Engine::Handle<Vostrel::Scripts::UI::Buyer> BuyController;
    Engine::Handle<Engine::ImageBlock> IconImage;
    Engine::Handle<Engine::TextBlock> NameText;
    CurrentValueTextDetail CurrentValueText;

    // Upgrades, then refreshes the price and the text.
    void BuySuccessful();
    // Sets the buyer's price (2147483647, shown "MAX", when maxed out, else
    // UpgradeCost) and writes Prefix + level or value + Suffix: the level as
    // digits or "MAX" when maxed out; the value with "0.##" in the current
    // culture; any other type an empty text.
    void UpdateUi();

protected:
    // Loads the upgrade's level.
    void OnCreate() override;
    void OnEnable() override;
    // Shows the icon and the name.
    void OnFirstFrame() override;
    // Saves the upgrade's level.
    void OnApplicationQuit() override;

private:
    // The upgrade, or nullptr after logging "UpgradeableButton has no UpgradeData".
    UpgradableSo* Data() const;
    std::string ValueText(const UpgradableSo& data) const;
};

}  // namespace Vostrel_Upgradables::Scripts
