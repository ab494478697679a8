/*
 * Rebuilds the category panel's flat row list from the navigation model and chooses a cell class
 * for each row. reArrangeData runs when the model loads, when the selected id changes, and when
 * the panel calls it after a fold. Each run fills sectionRows_ alongside the rows.
 * tableViewCellClassForObject and the view controller match rows against sectionRows_ by pointer,
 * so it only fits the row set built last. While rows are built, isExpanded may rewrite entries of
 * currentExpandedItems_.
 */
#include "QDXItemSearchCategoryDataSource.h"

#include <algorithm>

#include "QDCategoryTableItem.h"
#include "QDKAPISmartNavigationModel.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIImage.h"

// Registers the selectedCatId property and two selectors by name, so they can be reached by string
// as well as directly.
QD_REGISTER_CLASS(QDXItemSearchCategoryDataSource, b) {
    b.property("selectedCatId", &QDXItemSearchCategoryDataSource::selectedCatId,
               &QDXItemSearchCategoryDataSource::setSelectedCatId);
    b.selector("reArrangeData", &QDXItemSearchCategoryDataSource::reArrangeData);
    b.selector("pressedImageForError:", &QDXItemSearchCategoryDataSource::pressedImageForError);
}

void QDXItemSearchCategoryDataSource::setSelectedCatId(std::optional<std::string> catId) {
    // Setting "12" while "12" is held returns at once. A nil on either side always falls through,
    // so setting nil twice still rebuilds the rows.
    if (catId && selectedCatId_ && *catId == *selectedCatId_) return;
    selectedCatId_ = std::move(catId);
    reArrangeData();
}

// A fresh load rebuilds the rows, and isExpanded then swaps the new answer's categories into the
// unfolded list.
void QDXItemSearchCategoryDataSource::tableViewDidLoadModel(UITableView*) { reArrangeData(); }

bool QDXItemSearchCategoryDataSource::isExpanded(const std::shared_ptr<QDItemNavCat>& category) {
    // Iterates by reference so that a category matched by id can be replaced in place.
    for (auto& expanded : currentExpandedItems_) {
        if (expanded == category) return true;
        // The same category of a newer answer takes the place of the one unfolded.
        if (expanded && !QDDataItem::isEmpty(category->categoryId) && expanded->categoryId == category->categoryId) {
            expanded = category;
            return true;
        }
    }
    return false;
}

void QDXItemSearchCategoryDataSource::reArrangeData() {
    // When model() is not a QDKAPISmartNavigationModel, only the all-categories row is built.
    auto navigation = std::dynamic_pointer_cast<QDKAPISmartNavigationModel>(model());
    std::vector<std::shared_ptr<NSObject>> rows;
    // Cleared first because headings are collected afresh with each row set.
    sectionRows_.clear();

    // A new category holding only a name, with no id, stands for "all". Its row is checked only
    // while selectedCatId_ is nil.
    auto all = QDModel::model<QDItemNavCat>();
    all->name = std::string(kAllCategoriesTitle);
    auto allRow = QDCategoryTableItem::itemWithNavItemStyle(all, QDTableItem::kStyleBottom);
    allRow->setChecked(!selectedCatId_);
    rows.push_back(allRow);

    if (navigation) {
        const auto& children = navigation->childCategoryListMap();
        for (const auto& category : navigation->categoryList()) {
            if (!category) continue;
            auto row = QDCategoryTableItem::itemWithNavItemStyle(category, QDTableItem::kStyleBottom);
            rows.push_back(row);
            // A category without an id is treated as having no children.
            auto found = category->categoryId ? children.find(*category->categoryId) : children.end();
            if (found == children.end()) {
                row->setChecked(isChosen(category->categoryId));
                continue;
            }
            // Heading rows never get setChecked, so they stay unchecked.
            sectionRows_.push_back(row);
            if (!isExpanded(category)) continue;
            row->setIsExpanded(true);
            // A second item for the same category, distinct from the heading. Example: A with
            // children [a1, a2], unfolded and chosen, gives rows All, A (heading), A (checked),
            // a1, a2.
            auto whole = QDCategoryTableItem::itemWithNavItemStyle(category, QDTableItem::kStyleBottom);
            whole->setChecked(isChosen(category->categoryId));
            rows.push_back(whole);
            for (const auto& child : found->second) {
                if (!child) continue;
                auto childRow = QDCategoryTableItem::itemWithNavItemStyle(child, QDTableItem::kStyleBottom);
                childRow->setIndentation(kChildIndentation);
                childRow->setChecked(isChosen(child->categoryId));
                rows.push_back(childRow);
            }
        }
    }
    // The rows are handed over once, after the whole list is built.
    setItems(std::move(rows));
}

Class QDXItemSearchCategoryDataSource::tableViewCellClassForObject(UITableView*, const std::shared_ptr<NSObject>& object) {
    // Matching is by pointer, so a heading category's second "whole" row gets the title cell.
    const bool heading = std::any_of(sectionRows_.begin(), sectionRows_.end(),
                                     [&](const auto& row) { return row == object; });
    return NSClassFromString(heading ? "QDSectionCategoryCell" : "QDTitleTableViewCell");
}

std::shared_ptr<UIImage> QDXItemSearchCategoryDataSource::imageForError(const std::shared_ptr<NSError>&) {
    // The error argument is ignored; the image comes from the cached bundle URL.
    return URLImageResponse::cachedImageForURL(kErrorImageURL);
}

std::shared_ptr<UIImage> QDXItemSearchCategoryDataSource::pressedImageForError(const std::shared_ptr<NSError>&) {
    return URLImageResponse::cachedImageForURL(kErrorPressedImageURL);
}
