/*
 * Ties one navigation model to one category data source at construction and hands the same model
 * to the table through createModel. A keyword change goes to the model's request and reloads. A
 * selection change goes to the data source, which rebuilds its rows. A tap on a heading folds it
 * in or out without reporting; a tap on any other row reports through reportFilter.
 */
#include "QDXItemSearchCategoryViewController.h"

#include <algorithm>

#include "Platform/UIKit/UITableView.h"
#include "QDCategoryTableItem.h"

QD_IMPLEMENT_CLASS(QDXItemSearchCategoryViewController)

QDXItemSearchCategoryViewController::QDXItemSearchCategoryViewController(UITableViewStyle style)
    : QDXFilterViewController(style),
      categoryModel_(std::make_shared<QDKAPISmartNavigationModel>()),
      categoryDataSource_(std::make_shared<QDXItemSearchCategoryDataSource>()) {
    // Set before any load, so reArrangeData can find the model through model().
    categoryDataSource_->setModel(categoryModel_);
}

void QDXItemSearchCategoryViewController::createModel() { setModel(categoryModel_); }

void QDXItemSearchCategoryViewController::setKeyword(const std::optional<std::string>& keyword) {
    // Equal optionals, including two nils, return early, unlike setSelectedCatId.
    if (keyword == keyword_) return;
    keyword_ = keyword;
    categoryModel_->searchRequest()->setKeyword(keyword);
    reload();
}

void QDXItemSearchCategoryViewController::setSelectedCatId(const std::optional<std::string>& catId) {
    // A nil id always passes through to the data source.
    if (catId && catId == selectedCatId_) return;
    selectedCatId_ = catId;
    categoryDataSource_->setSelectedCatId(catId);
}

void QDXItemSearchCategoryViewController::viewDidLoad() {
    QDXFilterViewController::viewDidLoad();
    setTitle(kPanelTitle);
}

void QDXItemSearchCategoryViewController::viewWillAppear(bool animated) {
    QDXFilterViewController::viewWillAppear(animated);
    // The data source is set again each time the panel appears, and the table is then reloaded
    // from its current rows.
    setDataSource(categoryDataSource_);
    tableView()->reloadData();
}

void QDXItemSearchCategoryViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                     const NSIndexPath&) {
    auto row = std::dynamic_pointer_cast<QDCategoryTableItem>(object);
    if (!row) return;
    const auto& headings = categoryDataSource_->sectionRows();
    if (std::find(headings.begin(), headings.end(), row) != headings.end()) {
        const auto& category = row->catItem();
        const auto& children = categoryModel_->childCategoryListMap();
        // A heading without an id, or with no entry in the children map, does nothing.
        if (!category || !category->categoryId || !children.count(*category->categoryId)) return;
        auto& expanded = categoryDataSource_->currentExpandedItems();
        // Searched by pointer. The list holds the current answer's categories because isExpanded
        // replaces them, so a second tap finds the entry and removes it.
        auto found = std::find(expanded.begin(), expanded.end(), category);
        if (found == expanded.end()) expanded.push_back(category);
        else expanded.erase(found);
        // Rows are rebuilt before the reload so the table shows the new fold.
        categoryDataSource_->reArrangeData();
        tableView()->reloadData();
        return;
    }
    const auto& category = row->catItem();
    // The all-categories row has no id, so it reports "".
    const std::string id = category && category->categoryId ? *category->categoryId : std::string();
    reportFilter(Value::dictionary({{"category", Value(id)}}));
}
