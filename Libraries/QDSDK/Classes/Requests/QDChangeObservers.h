// A list of observers told about one value's changes (previous, current). Each added
// observer gets a token to remove it with. An observer removed while others are told
// is not told any more; one added is told from the next change. Main thread only.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template <class T>
class QDChangeObservers {
public:
    using Observer = std::function<void(const T& previous, const T& current)>;

    int add(Observer observer) {
        int token = nextToken_++;
        if (observer) observers_.emplace_back(token, std::move(observer));
        return token;
    }
    void remove(int token) {
        std::erase_if(observers_, [token](auto& entry) { return entry.first == token; });
    }
    void notify(const T& previous, const T& current) {
        // A snapshot, since an observer may add or remove observers while it is told.
        auto snapshot = observers_;
        for (auto& [token, observer] : snapshot) {
            bool present = std::any_of(observers_.begin(), observers_.end(),
                                       [token = token](auto& entry) { return entry.first == token; });
            if (present) observer(previous, current);
        }
    }

private:
    std::vector<std::pair<int, Observer>> observers_;
    int nextToken_ = 1;
};
