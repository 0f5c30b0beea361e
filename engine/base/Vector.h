/*
 * Holds raw pointers in a std::vector and owns one reference for each slot, so each way into the
 * list retains and each way out releases. Moves and swaps hand the slots over with their
 * references, so no count changes. Removal takes the pointer out of the list before releasing it,
 * because a release may destroy the item and its destructor may come back to this list. Lookups
 * return borrowed pointers.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// A list that retains what it holds and releases it when removed or when the list dies.
template <typename T>
class Vector {
public:
    Vector() = default;
    Vector(const Vector& other) : _items(other._items) { retainAll(); }
    Vector(Vector&& other) noexcept : _items(std::move(other._items)) { other._items.clear(); }
    // The old items end up in `copy` and are released when it goes out of scope, after this list
    // already holds the new ones. An item present in both lists therefore never drops to zero on
    // the way.
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            // The old references must be given back first, since the move below overwrites the
            // pointers without releasing them.
            clear();
            _items = std::move(other._items);
            other._items.clear();
        }
        return *this;
    }
    ~Vector() { clear(); }

    void pushBack(T item) {
        // Null is dropped silently, so stored items can be used without a check. Duplicates are
        // accepted and each copy holds its own reference.
        if (!item) return;
        item->retain();
        _items.push_back(item);
    }
    void insert(size_t index, T item) {
        if (!item) return;
        item->retain();
        // An index past the end is clamped to an append: index 9 in a list of 3 inserts at 3.
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, _items.size())), item);
    }
    // Removes the first occurrence; returns false when `item` is not held.
    bool eraseObject(T item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) return false;
        _items.erase(it);
        item->release();
        return true;
    }
    void erase(size_t index) {
        if (index >= _items.size()) return;
        T item = _items[index];
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    void clear() {
        // The list is already empty while the items are released, so a destructor that reads or
        // changes it does not disturb this loop.
        std::vector<T> old;
        old.swap(_items);
        for (T item : old) item->release();
    }
    void swap(Vector& other) noexcept { _items.swap(other._items); }

    T at(size_t index) const { return index < _items.size() ? _items[index] : nullptr; }
    T front() const { return _items.empty() ? nullptr : _items.front(); }
    T back() const { return _items.empty() ? nullptr : _items.back(); }
    bool contains(T item) const { return std::find(_items.begin(), _items.end(), item) != _items.end(); }
    // Position of the first match, or -1 when the item is not held.
    long getIndex(T item) const {
        auto it = std::find(_items.begin(), _items.end(), item);
        return it == _items.end() ? -1 : static_cast<long>(it - _items.begin());
    }
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }

    typename std::vector<T>::const_iterator begin() const { return _items.begin(); }
    typename std::vector<T>::const_iterator end() const { return _items.end(); }
    const std::vector<T>& raw() const { return _items; }

    // Reorders without touching reference counts.
    template <typename Less>
    void stableSort(Less less) {
        std::stable_sort(_items.begin(), _items.end(), less);
    }

private:
    void retainAll() {
        for (T item : _items) item->retain();
    }

    std::vector<T> _items;
};

}  // namespace engine
