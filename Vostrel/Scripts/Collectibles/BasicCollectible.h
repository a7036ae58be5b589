#pragma once
#include "Vostrel/Scripts/Collectibles/CollectibleCore.h"

namespace Vostrel::Scripts::Collectibles {

// A pick-up that only announces itself through its collected event.
class BasicCollectible : public CollectibleCore {
protected:
    void AfterCollected() override {}
};

}  // namespace Vostrel::Scripts::Collectibles
