#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Engine/Core/EngineObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SubscriberFailure.h"

namespace Engine {

// A list of operations added and removed at run time.
// - Add appends (duplicates allowed, each called as often as it was added).
// - Remove takes out the last added equal entry; entries are equal when they
//   name the same member function on the same object, or carry the same token.
//   Removing an entry that is not in the list (an unknown token, token 0, an
//   owner and method never added) changes nothing.
// - Invoke calls the entries in add order over the list as it stood when the
//   invocation began (adds and removes build a new list: copy-on-write).
// - A handler that throws ends that invocation; the exception reaches the
//   caller of Invoke, and the entry's owner is noted (SubscriberFailure).
template <class... Args>
class CallbackList {
public:
    using Token = std::uint64_t;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Entry e = MakeEntry(owner, method);
        Append(std::move(e));
    }
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        Entry probe = MakeEntry(owner, method);
        RemoveLast([&](const Entry& e) {
            return e.TokenId == 0 && e.Owner == probe.Owner && e.MethodId == probe.MethodId;
        });
    }

    // Adds a free function or lambda; the returned token identifies it for Remove.
    Token Add(std::function<void(Args...)> fn) {
        Entry e;
        e.Fn = std::move(fn);
        e.TokenId = _nextToken++;
        Token t = e.TokenId;
        Append(std::move(e));
        return t;
    }
    void Remove(Token token) {
        // Member-function entries carry no token (0), so 0 never names an entry.
        if (token == 0) return;
        RemoveLast([&](const Entry& e) { return e.TokenId == token; });
    }

    bool Empty() const { return !_entries || _entries->empty(); }
    std::size_t Count() const { return _entries ? _entries->size() : 0; }
    void Clear() { _entries.reset(); }

    void Invoke(Args... args) const {
        if (Empty()) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
        for (const Entry& e : *snapshot) {
            try {
                e.Fn(args...);
            } catch (...) {
                SubscriberFailure::Note(e.OwnerObject);
                throw;
            }
        }
    }

private:
    struct Entry {
        const void* Owner = nullptr;
        std::array<unsigned char, sizeof(void (EngineObject::*)())> MethodId{};
        Token TokenId = 0;
        std::function<void(Args...)> Fn;
        Handle<EngineObject> OwnerObject;  // set when the owner is an EngineObject
    };

    template <class T>
    static Entry MakeEntry(T* owner, void (T::*method)(Args...)) {
        Entry e;
        e.Owner = owner;
        static_assert(sizeof(method) <= sizeof(e.MethodId));
        std::memcpy(e.MethodId.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            // An owner that was destroyed without removing its entry is skipped.
            Handle<T> h(owner);
            e.OwnerObject = Handle<EngineObject>(owner);
            e.Fn = [h, method](Args... a) {
                if (T* live = h.Get()) (live->*method)(a...);
            };
        } else {
            e.Fn = [owner, method](Args... a) { (owner->*method)(a...); };
        }
        return e;
    }

    void Append(Entry e) {
        auto next = _entries ? std::make_shared<std::vector<Entry>>(*_entries) : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(e));
        _entries = std::move(next);
    }

    template <class Pred>
    void RemoveLast(Pred pred) {
        if (!_entries) return;
        for (std::size_t i = _entries->size(); i-- > 0;) {
            if (pred((*_entries)[i])) {
                auto next = std::make_shared<std::vector<Entry>>(*_entries);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _entries = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Entry>> _entries;
    Token _nextToken = 1;
};

}  // namespace Engine
