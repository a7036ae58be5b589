/*
 * Keeps the enabled virtual cameras of the running application in a list and picks the live one by
 * scanning it at each call. Cameras enter and leave through their enable and disable handlers.
 */
#include "Engine/CameraRig/CameraRig.h"

#include <algorithm>

#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Handle.h"

namespace Engine {

namespace {

struct RigState {
    std::vector<Handle<VirtualCamera>> Cameras;  // enable order
    std::uint64_t NextStamp = 1;
};

RigState& State() { return AppStatic<RigState>(); }

}  // namespace

VirtualCamera* CameraRig::Live() {
    VirtualCamera* best = nullptr;
    for (const Handle<VirtualCamera>& h : State().Cameras) {
        VirtualCamera* c = h.Get();
        if (!c || !c->IsActiveAndEnabled() || c->PendingDestroy()) continue;
        // With priorities 10, 20, 20 and stamps 1, 2, 3 the third camera wins: same priority as
        // the second, later stamp.
        if (!best || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->ActivationStamp() > best->ActivationStamp())) {
            best = c;
        }
    }
    return best;
}

std::vector<VirtualCamera*> CameraRig::Cameras() {
    std::vector<VirtualCamera*> out;
    for (const Handle<VirtualCamera>& h : State().Cameras) {
        if (VirtualCamera* c = h.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    }
    return out;
}

std::uint64_t CameraRig::Register(VirtualCamera* camera) {
    RigState& s = State();
    // Removing an earlier entry of the same camera keeps it listed once and moves it to the end;
    // empty handles go in the same sweep.
    std::erase_if(s.Cameras, [&](const Handle<VirtualCamera>& h) { return !h || h == camera; });
    s.Cameras.emplace_back(camera);
    return s.NextStamp++;
}

void CameraRig::Unregister(VirtualCamera* camera) {
    std::erase_if(State().Cameras, [&](const Handle<VirtualCamera>& h) { return !h || h == camera; });
}

}  // namespace Engine
