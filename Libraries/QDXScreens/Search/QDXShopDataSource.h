// The shop's item list: the items of its QDKapiShopItemListModel arranged as any item
// result list, list rows shown by the shop's own QDShopItemListTableViewCell. An empty
// list of the whole shop (no category, keyword or price range) says "此店铺还没有宝贝";
// a filtered one "没有找到符合条件的宝贝". Neither has a subtitle.
#pragma once

#include "QDXItemListDataSource.h"

class QDXShopDataSource : public QDXItemListDataSource {
    QD_CLASS(QDXShopDataSource, QDXItemListDataSource)
public:
    static constexpr const char* kEmptyShopTitle = "此店铺还没有宝贝";

    QDXShopDataSource() = default;

    // The model's itemList (none while the model is not a shop item list).
    ItemList itemList() override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::string titleForEmpty() override;
    std::string subtitleForEmpty() override { return {}; }
};
