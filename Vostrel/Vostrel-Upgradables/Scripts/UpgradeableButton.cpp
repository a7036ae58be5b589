/*
 * Ties one upgrade asset to its UI row. Creation loads the saved level, enabling draws price and
 * text, the first frame fills in icon and name, a purchase upgrades and redraws, and quitting
 * saves. The level lives in the asset, which each of these steps fetches through Data(), stopping
 * there when it is absent.
 */
#include "Vostrel/Vostrel-Upgradables/Scripts/UpgradeableButton.h"

#include "Engine/Core/Log.h"
#include "Engine/Math/NumberFormat.h"

namespace Vostrel_Upgradables::Scripts {

void UpgradeableButton::CurrentValueTextDetail::SetText(const std::string& s) const {
    if (Engine::TextBlock* block = Text.Get()) block->SetText(s);
}

void UpgradeableButton::CostTextDetail::SetText(const std::string& s) const {
    if (Engine::TextBlock* block = Text.Get()) block->SetText(s);
}

UpgradableSo* UpgradeableButton::Data() const {
    UpgradableSo* data = UpgradeData.Get();
    if (!data) Engine::Log::Error("UpgradeableButton has no UpgradeData", this);
    return data;
}

void UpgradeableButton::OnCreate() {
    if (UpgradableSo* data = Data()) data->Load();
}

void UpgradeableButton::OnEnable() { UpdateUi(); }

void UpgradeableButton::OnFirstFrame() {
    UpgradableSo* data = Data();
    if (!data) return;
    if (Engine::ImageBlock* icon = IconImage.Get()) icon->SetSprite(data->Icon.Get());
    if (Engine::TextBlock* name = NameText.Get()) name->SetText(data->Name);
}

void UpgradeableButton::OnApplicationQuit() {
    if (UpgradableSo* data = Data()) data->Save();
}

void UpgradeableButton::BuySuccessful() {
    UpgradableSo* data = Data();
    if (!data) return;
    // Upgrade applies the maximum before it returns, so the redraw below reads the final level and
    // flag.
    data->Upgrade();
    UpdateUi();
}

void UpgradeableButton::UpdateUi() {
    UpgradableSo* data = Data();
    if (!data) return;
    if (auto* buyer = BuyController.Get()) {
        // The maxed-out price is one above the largest value UpgradeCost returns, so a real price
        // cannot be mistaken for it.
        buyer->SetCost(data->IsMaxedOut() ? Vostrel::Scripts::UI::Buyer::MAX_COST : data->UpgradeCost());
    }
    CurrentValueText.SetText(CurrentValueText.Prefix + ValueText(*data) + CurrentValueText.Suffix);
}

std::string UpgradeableButton::ValueText(const UpgradableSo& data) const {
    switch (CurrentValueText.Type) {
        case CurrentValueTextDetail::TextType::Level:
            return data.IsMaxedOut() ? std::string(MAX_TEXT) : Engine::NumberFormat::Integer(data.Level());
        case CurrentValueTextDetail::TextType::Value:
            return Engine::NumberFormat::Pattern(data.CurrentValue(), "0.##", Engine::Culture::Current());
    }
    // The caller still writes Prefix and Suffix around this empty text.
    return {};
}

}  // namespace Vostrel_Upgradables::Scripts
