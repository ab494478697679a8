// The item search's category panel ("分 类"): the categories of the search's keyword
// (QDKAPISmartNavigationModel) with the chosen one marked. A category with
// sub-categories folds out and back in on a tap and reports nothing; any other row
// reports {"category": its id, or "" for "所有分类"}.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "QDKAPISmartNavigationModel.h"
#include "QDXFilterViewController.h"
#include "QDXItemSearchCategoryDataSource.h"

class QDXItemSearchCategoryViewController : public QDXFilterViewController {
    QD_CLASS(QDXItemSearchCategoryViewController, QDXFilterViewController)
public:
    static constexpr const char* kPanelTitle = "分 类";

    explicit QDXItemSearchCategoryViewController(UITableViewStyle style = UITableViewStylePlain);

    const std::optional<std::string>& keyword() const { return keyword_; }
    // Another keyword goes to the model's request and the categories load again.
    void setKeyword(const std::optional<std::string>& keyword);
    const std::optional<std::string>& selectedCatId() const { return selectedCatId_; }
    // Another id is marked; nil, every time, marks "所有分类".
    void setSelectedCatId(const std::optional<std::string>& catId);
    const std::shared_ptr<QDKAPISmartNavigationModel>& categoryModel() const { return categoryModel_; }
    const std::shared_ptr<QDXItemSearchCategoryDataSource>& categoryDataSource() const { return categoryDataSource_; }

    void createModel() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

private:
    std::shared_ptr<QDKAPISmartNavigationModel> categoryModel_;
    std::shared_ptr<QDXItemSearchCategoryDataSource> categoryDataSource_;
    std::optional<std::string> keyword_, selectedCatId_;
};
