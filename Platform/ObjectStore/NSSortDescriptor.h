// One sort key of a fetch: an attribute, possibly through to-one relationships
// ("session.latestTime"), ascending or descending. Texts sort by their bytes;
// nil sorts before every value.
#pragma once

#include <string>

class NSSortDescriptor {
public:
    NSSortDescriptor(std::string key, bool ascending) : key_(std::move(key)), ascending_(ascending) {}
    static NSSortDescriptor sortDescriptorWithKeyAscending(std::string key, bool ascending) {
        return NSSortDescriptor(std::move(key), ascending);
    }

    const std::string& key() const { return key_; }
    bool ascending() const { return ascending_; }

private:
    std::string key_;
    bool ascending_;
};
