#pragma once
#include "Vostrel/Scripts/Collectibles/CollectibleCore.h"

namespace Collectibles {

// A nitro pick-up. It only announces itself through its collected event, to
// which scene data connects the car's nitro.
class NosCollectible : public Vostrel::Scripts::Collectibles::CollectibleCore {
protected:
    void AfterCollected() override {}
};

}  // namespace Collectibles
