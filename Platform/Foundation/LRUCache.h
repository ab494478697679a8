// A map from texts to values that holds at most a given number of entries: storing
// one more forgets the entry used least recently. Finding an entry counts as using
// it. Not thread-safe: its owner locks when it needs to.
//
//   LRUCache<double> widths(4096);
//   if (const double* w = widths.find(key)) return *w;
//   return widths.insert(key, measure());
#pragma once

#include <algorithm>
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

template <class Value>
class LRUCache {
public:
    explicit LRUCache(size_t capacity) : capacity_(std::max<size_t>(1, capacity)) {}
    LRUCache(const LRUCache&) = delete;
    LRUCache& operator=(const LRUCache&) = delete;

    // The value stored for the key, now the most recently used; nullptr when none is.
    Value* find(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->second;
    }

    // Stores the value for the key (replacing one stored before) as the most recently
    // used, then forgets entries beyond the capacity; answers the value stored.
    Value& insert(std::string key, Value value) {
        if (Value* existing = find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        keyBytes_ += key.size();
        entries_.emplace_front(std::move(key), std::move(value));
        // The index's keys view the texts held by the entries, which never move.
        index_.emplace(std::string_view(entries_.front().first), entries_.begin());
        trim();
        return entries_.front().second;
    }

    size_t size() const { return index_.size(); }
    // The length of the keys held, added up.
    size_t keyBytes() const { return keyBytes_; }
    size_t capacity() const { return capacity_; }
    void setCapacity(size_t capacity) {
        capacity_ = std::max<size_t>(1, capacity);
        trim();
    }
    void clear() {
        index_.clear();
        entries_.clear();
        keyBytes_ = 0;
    }

private:
    void trim() {
        while (index_.size() > capacity_) {
            index_.erase(std::string_view(entries_.back().first));
            keyBytes_ -= entries_.back().first.size();
            entries_.pop_back();
        }
    }

    using Entries = std::list<std::pair<std::string, Value>>;
    Entries entries_;  // most recently used first
    std::unordered_map<std::string_view, typename Entries::iterator> index_;
    size_t capacity_;
    size_t keyBytes_ = 0;
};
