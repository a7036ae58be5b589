#pragma once

namespace Vostrel::Scripts::RewardSystem {

// A reward that can be paid any number of times.
class IPayableConsumable {
public:
    virtual ~IPayableConsumable() = default;
    virtual int GetAmount() = 0;
    virtual void Pay() = 0;
};

}  // namespace Vostrel::Scripts::RewardSystem
