#pragma once

namespace Vostrel::Scripts::RewardSystem {

// A reward that is paid once.
class IPayableNonConsumable {
public:
    virtual ~IPayableNonConsumable() = default;
    virtual void Pay() = 0;
};

}  // namespace Vostrel::Scripts::RewardSystem
