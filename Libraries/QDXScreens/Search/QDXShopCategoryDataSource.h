// The shop's category tree for the shop category panel, over its QDShopCateModel's
// shopCatArray:
//
// - first "所有分类" (a category without id), checked while no category is chosen;
// - then each top category. One that is not in currentExpandedItems is checked when it
//   has no sub-categories and its id is selectedCatId. One that is unfolded is marked
//   expanded and followed by a row of a copy of itself (name and id, no sub-categories:
//   the way to choose it as a whole) and its sub-categories indented by 30 points, each
//   checked when its id is chosen.
//
// The panel adds and removes top categories in currentExpandedItems (matched by
// identity) and calls reArrangeData after each toggle. Rows are QDShopCatTableItems
// shown by QDShopCatTableViewCell. Error: "加载失败点击刷新" with the refresh pictures.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"

class QDXShopCategoryDataSource : public QDListDataSource {
    QD_CLASS(QDXShopCategoryDataSource, QDListDataSource)
public:
    static constexpr const char* kAllCategoriesTitle = "所有分类";
    static constexpr int32_t kChildIndentation = 30;

    QDXShopCategoryDataSource() = default;

    std::vector<std::shared_ptr<QDShopCategory>>& currentExpandedItems() { return currentExpandedItems_; }
    const std::optional<std::string>& selectedCatId() const { return selectedCatId_; }
    // Kept as given (nil: all categories); the rows follow at the next reArrangeData.
    void setSelectedCatId(std::optional<std::string> catId) { selectedCatId_ = std::move(catId); }

    void reArrangeData();

    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::string titleForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIImage> pressedImageForError(const std::shared_ptr<NSError>& error);

private:
    bool isChosen(const QDText& catId) const { return catId && selectedCatId_ && *catId == *selectedCatId_; }

    std::vector<std::shared_ptr<QDShopCategory>> currentExpandedItems_;
    std::optional<std::string> selectedCatId_;
};
