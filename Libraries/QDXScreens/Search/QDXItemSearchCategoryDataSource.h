// The category tree of the item search's category panel, over a
// QDKAPISmartNavigationModel (its categoryList and childCategoryListMap):
//
// - first "所有分类" (a category without id), checked while no category is chosen;
// - then each category of the list. One with children heads a section (shown by
//   QDSectionCategoryCell, never checked); the others are checked when their id is
//   selectedCatId. A heading category held in currentExpandedItems is unfolded: after
//   it come a row of the category itself (so that it can be chosen as a whole) and
//   its children indented by 30 points, each checked when its id is chosen.
//
// Every row but the headings is shown by QDTitleTableViewCell. The panel adds and
// removes categories in currentExpandedItems, then calls reArrangeData. Unfolded
// categories stay unfolded across loads: a new answer's category with the id of an
// unfolded one takes its place in currentExpandedItems.
//
// Error overlay: "加载失败点击刷新" with "bundle://load_failed_refresh.png" (pressed:
// "bundle://load_failed_refresh_pressed.png").
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDItemNavCat.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"

class QDCategoryTableItem;

class QDXItemSearchCategoryDataSource : public QDListDataSource {
    QD_CLASS(QDXItemSearchCategoryDataSource, QDListDataSource)
public:
    static constexpr const char* kAllCategoriesTitle = "所有分类";
    static constexpr int32_t kChildIndentation = 30;
    static constexpr const char* kErrorTitle = "加载失败点击刷新";
    static constexpr const char* kErrorImageURL = "bundle://load_failed_refresh.png";
    static constexpr const char* kErrorPressedImageURL = "bundle://load_failed_refresh_pressed.png";

    QDXItemSearchCategoryDataSource() = default;

    std::vector<std::shared_ptr<QDItemNavCat>>& currentExpandedItems() { return currentExpandedItems_; }
    const std::optional<std::string>& selectedCatId() const { return selectedCatId_; }
    // Another id (nil always counts as another) is kept and the rows rearranged.
    void setSelectedCatId(std::optional<std::string> catId);
    // The rows that head a section.
    const std::vector<std::shared_ptr<QDCategoryTableItem>>& sectionRows() const { return sectionRows_; }

    void reArrangeData();

    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::string titleForError(const std::shared_ptr<NSError>& error) override { return kErrorTitle; }
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIImage> pressedImageForError(const std::shared_ptr<NSError>& error);

private:
    bool isExpanded(const std::shared_ptr<QDItemNavCat>& category);
    bool isChosen(const QDText& categoryId) const { return categoryId && selectedCatId_ && *categoryId == *selectedCatId_; }

    std::vector<std::shared_ptr<QDItemNavCat>> currentExpandedItems_;
    std::vector<std::shared_ptr<QDCategoryTableItem>> sectionRows_;
    std::optional<std::string> selectedCatId_;
};
