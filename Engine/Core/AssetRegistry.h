#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Core/Asset.h"

namespace Engine {

// Owns the assets of one application run; outlives every scene.
class AssetRegistry {
public:
    template <class T, class... A>
    T* Create(std::string name, A&&... args) {
        static_assert(std::is_base_of_v<Asset, T>);
        auto a = std::make_unique<T>(std::forward<A>(args)...);
        a->SetName(std::move(name));
        T* raw = a.get();
        _assets.push_back(std::move(a));
        return raw;
    }
    // First asset of type T with this name, or nullptr.
    template <class T>
    T* Find(const std::string& name) const {
        for (const auto& a : _assets) {
            if (a->Name() == name) {
                if (auto* t = dynamic_cast<T*>(a.get())) return t;
            }
        }
        return nullptr;
    }
    // Destroys an asset (handles to it read as absent).
    void Destroy(Asset* asset);
    void Clear() { _assets.clear(); }
    std::size_t Count() const { return _assets.size(); }

private:
    std::vector<std::unique_ptr<Asset>> _assets;
};

}  // namespace Engine
