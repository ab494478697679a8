// Joins the group buy of an item ("quenda.bee.group.join"). The caller sets the action
// delegate and its selectors and reads the answer's "result" object from the request
// it is given. Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "QDSwarmRequesting.h"

class QDSwarmJoinGroupForItemModel : public QDSwarmRequesting<QDSDKActionModel> {
    QD_CLASS(QDSwarmJoinGroupForItemModel, QDSwarmRequesting<QDSDKActionModel>)
public:
    static constexpr const char* kMethod = "quenda.bee.group.join";

    // Sends "item_id" (the item's id) and "terminal_type"; nothing for an item without an id.
    void joinGroupForItem(const std::shared_ptr<QDSwarmItem>& item);
};
