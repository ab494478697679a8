// The rows of the shop search results: one QDXShopSearchItem per shop of its
// QDXShopSearchModel, in order, then, while the model has a next page, the framework's
// loading row ("正在加载"), which loads the next page when it comes into view.
// Empty: "没有找到符合的店铺" with "bundle://image_smile.png".
#pragma once

#include "Libraries/QDUI/Controllers/QDListDataSource.h"

class QDXShopListDataSource : public QDListDataSource {
    QD_CLASS(QDXShopListDataSource, QDListDataSource)
public:
    static constexpr const char* kLoadingRowText = "正在加载";
    static constexpr const char* kEmptyTitle = "没有找到符合的店铺";
    static constexpr const char* kEmptyImageURL = "bundle://image_smile.png";

    QDXShopListDataSource() = default;

    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::string titleForEmpty() override { return kEmptyTitle; }
    std::shared_ptr<UIImage> imageForEmpty() override;
};
