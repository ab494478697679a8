// Today's random group-buying items from the open platform
// ("quenda.bee.todayitems.get" for the terminal "IPHONE" and this device): itemArray
// holds the QDSwarmItems of the answer's "item_list" → "item_data"; the action
// delegate hears before the model's delegates.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"

class QDSwarmRandomItemsModel : public QDSDKActionModel {
    QD_CLASS(QDSwarmRandomItemsModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "quenda.bee.todayitems.get";
    static constexpr const char* kFields = QDSwarmItem::kRequestFields;

    QDSwarmRandomItemsModel() = default;
    ~QDSwarmRandomItemsModel() override;

    void loadRandomSwarmSalleItems();
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    const std::vector<std::shared_ptr<QDSwarmItem>>& itemArray() const { return itemArray_; }
    void setItemArray(std::vector<std::shared_ptr<QDSwarmItem>> items) { itemArray_ = std::move(items); }

private:
    std::shared_ptr<VOXRequest> request_;
    std::vector<std::shared_ptr<QDSwarmItem>> itemArray_;
};
