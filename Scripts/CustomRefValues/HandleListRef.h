#pragma once
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Log.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace CustomRefValue {

// A value asset holding a shared list of scene components (as handles, so a
// component destroyed with its scene reads as absent in the list). The list
// is created on first need; until then the asset holds none. Notifications
// (OnValueChanged):
//   SetValue / SetList          one
//   CheckListInitialize          one, only when it created the list
//   AddToList / AddRangeToList   one more after the append (two when the list had to be created)
//   RemoveFromList / ClearList   one when a list is held (also when nothing was removed); none without a list
//   RemoveAtFromList             one when a list is held and the index is inside it; an index outside
//                                logs "Index <i> is out of range of a list of <n>" and changes nothing
// A subscriber that throws ends that notification and the failure reaches the
// writer. An append that creates the list still appends and makes its second
// notification when the first one failed; the first failure then reaches the
// writer.
template <class T>
class HandleListRef : public Vostrel::Scripts::ReferenceValue::RefValue {
public:
    using List = std::vector<Engine::Handle<T>>;

    // The held list itself, or nullptr when none was created.
    const std::shared_ptr<List>& Value() const { return _value; }
    // Stores the given list itself (not a copy); nullptr drops the list.
    void SetValue(std::shared_ptr<List> list) {
        _value = std::move(list);
        ValueHasChanged();
    }
    void SetList(std::shared_ptr<List> list) { SetValue(std::move(list)); }

    void CheckListInitialize() {
        if (_value) return;
        _value = std::make_shared<List>();
        ValueHasChanged();
    }

    void AddToList(T* element) {
        const std::exception_ptr failure = InitializeBeforeAppend();
        _value->push_back(Engine::Handle<T>(element));
        NotifyAfterAppend(failure);
    }

    // Appends every element in order. The held list itself may be passed: it
    // is copied first, so its elements are appended once.
    void AddRangeToList(const List& elements) {
        const List copy = elements;
        const std::exception_ptr failure = InitializeBeforeAppend();
        _value->insert(_value->end(), copy.begin(), copy.end());
        NotifyAfterAppend(failure);
    }
    void AddRangeToList(const std::vector<T*>& elements) {
        List handles;
        handles.reserve(elements.size());
        for (T* e : elements) handles.emplace_back(e);
        AddRangeToList(handles);
    }

    // Removes the first occurrence of the element, if any.
    void RemoveFromList(T* element) {
        if (!_value) return;
        const Engine::Handle<T> probe(element);
        for (auto it = _value->begin(); it != _value->end(); ++it) {
            if (*it == probe) {
                _value->erase(it);
                break;
            }
        }
        ValueHasChanged();
    }

    void RemoveAtFromList(int index) {
        if (!_value) return;
        if (index < 0 || static_cast<std::size_t>(index) >= _value->size()) {
            Engine::Log::Error("Index " + std::to_string(index) + " is out of range of a list of " +
                                   std::to_string(_value->size()),
                               this);
            return;
        }
        _value->erase(_value->begin() + index);
        ValueHasChanged();
    }

    void ClearList() {
        if (!_value) return;
        _value->clear();
        ValueHasChanged();
    }

    // How many entries the held list has (0 without a list), dead ones included.
    std::size_t Count() const { return _value ? _value->size() : 0; }
    // The live element at index, or nullptr (outside the list, or destroyed).
    T* At(std::size_t index) const {
        if (!_value || index >= _value->size()) return nullptr;
        return (*_value)[index].Get();
    }

protected:
    HandleListRef() = default;

private:
    // CheckListInitialize, keeping what its notification throws: the list
    // exists either way (it is stored before the notification).
    std::exception_ptr InitializeBeforeAppend() {
        try {
            CheckListInitialize();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    // The append's own notification; an earlier failure of the same append
    // reaches the writer after it.
    void NotifyAfterAppend(const std::exception_ptr& earlier) {
        if (!earlier) {
            ValueHasChanged();
            return;
        }
        try {
            ValueHasChanged();
        } catch (...) {
            // The first failure is the one reported.
        }
        std::rethrow_exception(earlier);
    }

    std::shared_ptr<List> _value;
};

}  // namespace CustomRefValue
