/*
 * Wraps std::map so that each stored pointer holds one retain, taken on insert or copy and given
 * back on removal. Null values are refused by insert, which lets the other methods call through
 * stored pointers unchecked.
 */
#pragma once

#include <map>

namespace engine {

// An ordered map that retains its values and releases them when replaced, removed
// or when the map dies.
template <typename K, typename T>
class Map {
public:
    Map() = default;
    Map(const Map& other) : _items(other._items) {
        for (auto& entry : _items) entry.second->retain();
    }
    Map& operator=(const Map& other) {
        if (this != &other) {
            // After the swap, copy holds the old values and releases them as it goes out of scope.
            Map copy(other);
            _items.swap(copy._items);
        }
        return *this;
    }
    ~Map() { clear(); }

    void insert(const K& key, T value) {
        if (!value) return;
        // Retaining before the old value is released keeps an object alive when it replaces
        // itself.
        value->retain();
        auto it = _items.find(key);
        if (it != _items.end()) {
            T old = it->second;
            it->second = value;
            old->release();
        } else {
            _items.emplace(key, value);
        }
    }
    // Null when absent.
    T at(const K& key) const {
        auto it = _items.find(key);
        return it == _items.end() ? nullptr : it->second;
    }
    bool erase(const K& key) {
        auto it = _items.find(key);
        if (it == _items.end()) return false;
        // The entry leaves the map before the release, which may destroy the object and run code
        // that uses this map.
        T old = it->second;
        _items.erase(it);
        old->release();
        return true;
    }
    void clear() {
        // Emptied by swap first, so the releases run against an already empty map.
        std::map<K, T> old;
        old.swap(_items);
        for (auto& entry : old) entry.second->release();
    }
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    typename std::map<K, T>::const_iterator begin() const { return _items.begin(); }
    typename std::map<K, T>::const_iterator end() const { return _items.end(); }

private:
    std::map<K, T> _items;
};

}  // namespace engine
