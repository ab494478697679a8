// The actions waiting for one download URL: the first one's parameters (its own
// metaTable) and every action that joined, in the order they joined.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDTrip/EasyCore/EasyCoreObject.h"

class EasyAction;

class NetResourceCluster : public EasyCoreObject {
    QD_CLASS(NetResourceCluster, EasyCoreObject)
public:
    NetResourceCluster() = default;

    // "url", "target", "cache", "method", "head"; the slot counts failures in "retry".
    Value metaTable() const { return metaTable_; }

    void addEasyAction(const std::shared_ptr<EasyAction>& action);
    void delEasyAction(const std::shared_ptr<EasyAction>& action);
    const std::vector<std::shared_ptr<EasyAction>>& getActionArray() const { return actions_; }
    size_t getActionCount() const { return actions_.size(); }
    void clearActionArray() { actions_.clear(); }

private:
    Value metaTable_ = Value::dictionary();
    std::vector<std::shared_ptr<EasyAction>> actions_;
};
