#pragma once
// Private to Engine/Physics: the library's pair cache with each proxy's partners kept beside it.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace Engine {

// The library's pair cache, with each proxy's partners kept beside it: taking
// a shape out of the world (a part taken back, a scene unloaded) visits that
// shape's own pairs instead of every pair of the world. The pairs go in the
// order a walk over the whole cache would take them, so the world steps as it
// would with the library's own cache.
struct IndexedPairCache final : btHashedOverlappingPairCache {
    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> Partners;

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        // The cache grows exactly when the pair is new.
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() > before) {
            Partners[a].push_back(b);
            Partners[b].push_back(a);
        }
        return pair;
    }

    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        if (getNumOverlappingPairs() < before) {
            Forget(a, b);
            Forget(b, a);
        }
        return info;
    }

    // This proxy's pairs, in the order they stand in the cache.
    std::vector<btBroadphasePair*> PairsOf(btBroadphaseProxy* proxy) {
        std::vector<btBroadphasePair*> pairs;
        auto it = Partners.find(proxy);
        if (it == Partners.end()) return pairs;
        for (btBroadphaseProxy* other : it->second) {
            if (btBroadphasePair* pair = findPair(proxy, other)) pairs.push_back(pair);
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        for (btBroadphasePair* pair : PairsOf(proxy)) cleanOverlappingPair(*pair, dispatcher);
    }

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        // The first of its pairs in the cache goes first; removing it moves
        // the cache's last pair into its place, as a walk over the cache sees it.
        for (std::vector<btBroadphasePair*> pairs = PairsOf(proxy); !pairs.empty(); pairs = PairsOf(proxy)) {
            btBroadphasePair* first = pairs.front();
            removeOverlappingPair(first->m_pProxy0, first->m_pProxy1, dispatcher);
        }
    }

private:
    void Forget(const btBroadphaseProxy* owner, const btBroadphaseProxy* other) {
        auto it = Partners.find(owner);
        if (it == Partners.end()) return;
        std::vector<btBroadphaseProxy*>& list = it->second;
        auto at = std::find(list.begin(), list.end(), other);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
        if (list.empty()) Partners.erase(it);
    }
};

}  // namespace Engine
