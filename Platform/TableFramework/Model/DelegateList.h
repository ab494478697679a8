// A list of delegates that are not retained: entries whose object has gone are
// skipped and dropped. Adding a delegate twice keeps one entry. Main thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

template <class T>
class DelegateList {
public:
    // The delegates still alive, in the order they were added.
    std::vector<std::shared_ptr<T>> live() const {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_)
            if (auto d = e.object.lock()) out.push_back(std::move(d));
        return out;
    }
    void add(const std::shared_ptr<T>& delegate) {
        if (!delegate) return;
        prune();
        if (contains(delegate.get())) return;
        entries_.push_back({delegate, delegate.get()});
    }
    void remove(const T* delegate) {
        std::erase_if(entries_, [&](const Entry& e) { return e.key == delegate || e.object.expired(); });
    }
    bool contains(const T* delegate) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == delegate && !e.object.expired(); });
    }
    void clear() { entries_.clear(); }
    // Calls f with each delegate alive when the call begins, in order, skipping one
    // that an earlier call removed (a delegate may add or remove delegates while told).
    template <class F>
    void forEach(F&& f) const {
        for (const auto& d : live())
            if (contains(d.get())) f(*d);
    }

private:
    void prune() {
        std::erase_if(entries_, [](const Entry& e) { return e.object.expired(); });
    }
    struct Entry {
        std::weak_ptr<T> object;
        const T* key;
    };
    std::vector<Entry> entries_;
};
