/*
 * Sends the join request for one item through the shared open-platform request helper.
 */
#include "QDSwarmJoinGroupForItemModel.h"

QD_IMPLEMENT_CLASS(QDSwarmJoinGroupForItemModel)

void QDSwarmJoinGroupForItemModel::joinGroupForItem(const std::shared_ptr<QDSwarmItem>& item) {
    // With no item or no id, no request is sent and no callback follows.
    if (!item || !item->item_id) return;
    auto request = openPlatformRequest(kMethod);
    request->addParam(Value(item->item_id->stringValue()), "item_id");
    request->addParam(Value(kTerminalType), "terminal_type");
    send(request);
}
