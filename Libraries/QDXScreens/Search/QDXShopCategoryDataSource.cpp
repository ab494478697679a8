/*
 * Builds the flat row list of a shop's category tree and answers the error text and pictures.
 * reArrangeData is the single builder: a model load calls it, and the category panel calls it
 * after each fold or unfold. Its output depends on three things: the model's shopCatArray,
 * currentExpandedItems and selectedCatId. Error title and pictures are borrowed from
 * QDXShopInfoDataSource so both shop screens look the same.
 */
#include "QDXShopCategoryDataSource.h"

#include <algorithm>

#include "QDShopCatTableItem.h"
#include "QDShopCateModel.h"
#include "QDXShopInfoDataSource.h"
#include "Platform/UIKit/UIImage.h"

// Binds the selectedCatId property and the two selectors to their names.
QD_REGISTER_CLASS(QDXShopCategoryDataSource, b) {
    b.property("selectedCatId", &QDXShopCategoryDataSource::selectedCatId,
               &QDXShopCategoryDataSource::setSelectedCatId);
    b.selector("reArrangeData", &QDXShopCategoryDataSource::reArrangeData);
    b.selector("pressedImageForError:", &QDXShopCategoryDataSource::pressedImageForError);
}

void QDXShopCategoryDataSource::tableViewDidLoadModel(UITableView*) { reArrangeData(); }

void QDXShopCategoryDataSource::reArrangeData() {
    std::vector<std::shared_ptr<NSObject>> rows;
    auto all = QDModel::model<QDShopCategory>();
    all->name = std::string(kAllCategoriesTitle);
    auto allRow = QDShopCatTableItem::itemWithShopCategory(all);
    // This row's category has no id, so it is checked exactly when no category is chosen.
    allRow->setChecked(!selectedCatId_);
    rows.push_back(allRow);

    auto categories = std::dynamic_pointer_cast<QDShopCateModel>(model());
    // With no QDShopCateModel, only the "all" row is produced.
    for (const auto& top : categories ? categories->shopCatArray() : QDShopCateModel::CategoryList{}) {
        if (!top) continue;
        auto row = QDShopCatTableItem::itemWithShopCategory(top);
        rows.push_back(row);
        // std::find compares the shared pointers, not ids. A category object replaced by a new
        // load therefore counts as folded until it is added again.
        const bool expanded =
            std::find(currentExpandedItems_.begin(), currentExpandedItems_.end(), top) != currentExpandedItems_.end();
        if (!expanded) {
            // A folded category with sub-categories is never checked, even when its own id is
            // chosen. Example: if A has sub-categories B and C and selectedCatId is A's id, folded
            // A shows unchecked. Unfolded, the rows are A (expanded), then the A copy (checked),
            // then B and C.
            row->setChecked(top->subCats.empty() && isChosen(top->catId));
            continue;
        }
        row->setIsExpanded(true);
        // The copy carries only name and catId. With empty subCats, a tap on it chooses the
        // category instead of folding it.
        auto whole = QDModel::model<QDShopCategory>();
        whole->name = top->name;
        whole->catId = top->catId;
        auto wholeRow = QDShopCatTableItem::itemWithShopCategory(whole);
        wholeRow->setChecked(isChosen(whole->catId));
        rows.push_back(wholeRow);
        for (const auto& sub : top->subCats) {
            if (!sub) continue;
            auto subRow = QDShopCatTableItem::itemWithShopCategory(sub);
            subRow->setIndentation(kChildIndentation);
            subRow->setChecked(isChosen(sub->catId));
            rows.push_back(subRow);
        }
    }
    setItems(std::move(rows));
}

Class QDXShopCategoryDataSource::tableViewCellClassForObject(UITableView* tableView,
                                                             const std::shared_ptr<NSObject>& object) {
    // Matched with dynamic_pointer_cast, so subclasses of QDShopCatTableItem also get
    // QDShopCatTableViewCell.
    if (std::dynamic_pointer_cast<QDShopCatTableItem>(object)) return NSClassFromString("QDShopCatTableViewCell");
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}

std::string QDXShopCategoryDataSource::titleForError(const std::shared_ptr<NSError>&) {
    return QDXShopInfoDataSource::kErrorTitle;
}

std::shared_ptr<UIImage> QDXShopCategoryDataSource::imageForError(const std::shared_ptr<NSError>&) {
    return QDXShopInfoDataSource::refreshErrorImage(false);
}

std::shared_ptr<UIImage> QDXShopCategoryDataSource::pressedImageForError(const std::shared_ptr<NSError>&) {
    return QDXShopInfoDataSource::refreshErrorImage(true);
}
