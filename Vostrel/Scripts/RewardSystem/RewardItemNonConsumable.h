#pragma once
#include <string>

#include "Engine/Core/Asset.h"
#include "Vostrel/Scripts/RewardSystem/IPayableNonConsumable.h"

namespace Vostrel::Scripts::RewardSystem {

// Base of one-time reward assets: remembers in the save store, under
// SaveKey() followed by "_isPaid", whether it was paid.
class RewardItemNonConsumable : public Engine::Asset, public IPayableNonConsumable {
public:
    static constexpr const char* PAID_KEY_SUFFIX = "_isPaid";

    bool IsPaidBefore() const { return _isPaidBefore; }

    void Pay() override = 0;
    // IsPaidBefore = the saved flag (false when none is stored, with the save
    // store's warning, or when it is unreadable).
    void Load();
    // Writes IsPaidBefore.
    void Save();

    // SaveKey() followed by "_isPaid".
    std::string PaidSaveKey() const { return SaveKey() + PAID_KEY_SUFFIX; }

protected:
    RewardItemNonConsumable() = default;

    virtual std::string SaveKey() const = 0;
    void SetIsPaidBefore(bool paid) { _isPaidBefore = paid; }

private:
    bool _isPaidBefore = false;
};

}  // namespace Vostrel::Scripts::RewardSystem
