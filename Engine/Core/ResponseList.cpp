/*
 * Runs stored operations in order, keeping a failure in one entry from stopping those after it.
 */
#include "Engine/Core/ResponseList.h"

#include <exception>

#include "Engine/Core/Log.h"

namespace Engine {

ResponseList& ResponseList::AddStatic(std::function<void()> op, std::string label) {
    Entry e;
    e.IsStatic = true;
    e.StaticOp = std::move(op);
    e.Label = std::move(label);
    _entries.push_back(std::move(e));
    return *this;
}

void ResponseList::Invoke() const {
    // Walk a copy: an entry may change the list it belongs to.
    std::vector<Entry> entries = _entries;
    for (const Entry& e : entries) {
        EngineObject* target = nullptr;
        if (!e.IsStatic) {
            // Resolved only when the entry's turn comes, so a target destroyed by an earlier entry
            // is skipped.
            target = e.Target.Get();
            if (!target) continue;
        }
        try {
            if (e.IsStatic) {
                e.StaticOp();
            } else {
                e.Op(*target);
            }
        } catch (const std::exception& ex) {
            Log::Error(ex.what(), target);
        } catch (...) {
            // For a static entry target is still null here, so the error is logged without a
            // context.
            Log::Error("Unknown error in a response list entry", target);
        }
    }
}

}  // namespace Engine
