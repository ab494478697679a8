/*
 * Keeps a cluster's actions in join order. A null action is never added, and removal drops every
 * copy of the given action.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/NetResourceCluster.h"

#include <algorithm>

#include "Libraries/QDTrip/EasyCore/EasyAction.h"

QD_IMPLEMENT_CLASS(NetResourceCluster)

void NetResourceCluster::addEasyAction(const std::shared_ptr<EasyAction>& action) {
    if (action) actions_.push_back(action);
}

void NetResourceCluster::delEasyAction(const std::shared_ptr<EasyAction>& action) { std::erase(actions_, action); }
