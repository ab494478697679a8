// A plain list of items that the item-detail home pages over when the opener's list
// holds its items in another shape (the cart's groups, the bought trades' orders) or
// when the home shows one item id. An entry is a QDWapItem or an item id text.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Runtime/Value.h"

class QDCartModel;
class QDTradeHistoryModel;

class QDXItemDetailDataListModel : public QDModel {
    QD_CLASS(QDXItemDetailDataListModel, QDModel)
public:
    QDXItemDetailDataListModel() = default;

    // The valid cart entries, group by group: each entry's item, priced at the entry's
    // productPrice.
    static std::shared_ptr<QDXItemDetailDataListModel> dataListModelWithCartModel(const QDCartModel& cart);
    // Every trade's orders one after another, each as a new item (title, id, price, picture).
    static std::shared_ptr<QDXItemDetailDataListModel> dataListModelWithTradeHistoryModel(
        const QDTradeHistoryModel& trades);

    const std::vector<Value>& itemList() const { return itemList_; }
    void addItems(const std::vector<Value>& items);
    void reset() { itemList_.clear(); }

private:
    std::vector<Value> itemList_;
};
