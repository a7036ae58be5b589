#pragma once
#include "Vostrel/Scripts/Obstacles/ObstacleCore.h"

namespace Vostrel::Scripts::Obstacles {

// An obstacle with nothing more to do after its hit.
class BasicObstacle : public ObstacleCore {
protected:
    void AfterHitting() override {}
};

}  // namespace Vostrel::Scripts::Obstacles
