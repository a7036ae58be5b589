#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Handle.h"

namespace Engine {

// Scene data: an ordered list of (target, operation with its constant argument)
// entries, invoked in order. An entry whose target is gone is skipped; an entry
// that throws is logged as an error and the next one runs.
class ResponseList {
public:
    // op receives the live target.
    template <class T>
    ResponseList& Add(T* target, std::function<void(T&)> op, std::string label = {}) {
        Handle<EngineObject> h(static_cast<EngineObject*>(target));
        _entries.push_back({h, [op = std::move(op)](EngineObject& t) { op(static_cast<T&>(t)); }, std::move(label)});
        return *this;
    }
    template <class T>
    ResponseList& Add(T* target, void (T::*method)()) {
        return Add<T>(target, [method](T& t) { (t.*method)(); });
    }
    template <class T, class A, class V>
    ResponseList& Add(T* target, void (T::*method)(A), V argument) {
        return Add<T>(target, [method, argument](T& t) { (t.*method)(argument); });
    }
    // An entry without a target object (a static operation).
    ResponseList& AddStatic(std::function<void()> op, std::string label = {});

    void Invoke() const;
    bool Empty() const { return _entries.empty(); }
    std::size_t Count() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        Handle<EngineObject> Target;
        std::function<void(EngineObject&)> Op;
        std::string Label;
        bool IsStatic = false;
        std::function<void()> StaticOp;
    };
    std::vector<Entry> _entries;
};

}  // namespace Engine
