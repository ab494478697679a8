/*
 * Builds a flat list of Values from a cart model or from a trade history, or grows one by
 * appending entries. Both factories walk their nested lists in order and skip null groups, trades,
 * orders and entries.
 */
#include "QDXItemDetailDataListModel.h"

#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"
#include "Libraries/QDXScreens/Cart/NewCartItem.h"
#include "Libraries/QDXScreens/Cart/QDCartModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

QD_IMPLEMENT_CLASS(QDXItemDetailDataListModel)

std::shared_ptr<QDXItemDetailDataListModel> QDXItemDetailDataListModel::dataListModelWithCartModel(
    const QDCartModel& cart) {
    auto list = std::make_shared<QDXItemDetailDataListModel>();
    for (const auto& group : cart.validCartItemList) {
        if (!group) continue;
        for (const auto& entry : group->items) {
            // Entries without an item are skipped as well.
            if (!entry || !entry->item) continue;
            // The entry's item gets the entry's productPrice before it is listed.
            entry->item->setPrice(entry->productPrice);
            list->itemList_.emplace_back(entry->item);
        }
    }
    return list;
}

std::shared_ptr<QDXItemDetailDataListModel> QDXItemDetailDataListModel::dataListModelWithTradeHistoryModel(
    const QDTradeHistoryModel& trades) {
    auto list = std::make_shared<QDXItemDetailDataListModel>();
    for (const auto& trade : trades.tradeArray()) {
        if (!trade) continue;
        for (const auto& order : trade->orders) {
            if (!order) continue;
            // Each order becomes a new item carrying only its title, id, price and picture.
            auto item = std::make_shared<QDWapItem>();
            item->setTitle(order->title);
            // item_id stays unset when the order has no num_iid.
            if (order->num_iid) item->item_id = order->num_iid->stringValue();
            item->setPrice(order->price);
            item->setPic_url(order->pic_path);
            list->itemList_.emplace_back(item);
        }
    }
    return list;
}

void QDXItemDetailDataListModel::addItems(const std::vector<Value>& items) {
    // Appends in the given order, with no check for duplicates.
    itemList_.insert(itemList_.end(), items.begin(), items.end());
}
