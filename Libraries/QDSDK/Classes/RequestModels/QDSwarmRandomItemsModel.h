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
    static constexpr const char* kFields =
        "category_id,item_url,child_category,parent_category,original_price,activity_price,discount,pay_postage,"
        "current_stock,exist_hold_stock,sold_count,is_lock,item_guarantee,item_id,item_status,long_name,pic_url,"
        "online_end_time,online_start_time,seller_id,seller_nick,pic_wide_url";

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
