// The shop search's kind panel: "所有店铺" ("all"), "店铺名称'<keyword>'" ("name") and
// "销售宝贝'<keyword>'" ("tag"), the selected kind checked. A tapped row reports its kind
// under "shopCat" to the filter delegate.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "QDXFilterViewController.h"

class QDXShopSearchCategoryViewController : public QDXFilterViewController {
    QD_CLASS(QDXShopSearchCategoryViewController, QDXFilterViewController)
public:
    static constexpr const char* kPanelTitle = "分 类";
    static constexpr const char* kAllTitle = "所有店铺";
    static constexpr const char* kNameTitleFormat = "店铺名称'%@'";
    static constexpr const char* kTagTitleFormat = "销售宝贝'%@'";
    static constexpr int32_t kRowStyle = 1;

    explicit QDXShopSearchCategoryViewController(UITableViewStyle style = UITableViewStylePlain)
        : QDXFilterViewController(style) {}

    const std::optional<std::string>& keyword() const { return keyword_; }
    // Another keyword re-titles the name and tag rows (and the table, when shown).
    void setKeyword(const std::optional<std::string>& keyword);
    const std::optional<std::string>& selectedType() const { return selectedType_; }
    // Another kind checks its row ("all" or nil row 0, "name" 1, "tag" 2; others none).
    void setSelectedType(const std::optional<std::string>& type);

    const std::shared_ptr<QDTitleTableItem>& allShopItem();
    const std::shared_ptr<QDTitleTableItem>& nameShopItem();
    const std::shared_ptr<QDTitleTableItem>& tagShopItem();
    const std::shared_ptr<QDListDataSource>& shopSearchCatDataSource();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

private:
    std::string keywordTitle(const char* format) const;

    std::optional<std::string> keyword_, selectedType_;
    std::shared_ptr<QDTitleTableItem> allShopItem_, nameShopItem_, tagShopItem_;
    std::shared_ptr<QDListDataSource> shopSearchCatDataSource_;
};
