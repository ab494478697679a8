/*
 * Shows a fixed three-row list of shop search kinds, built lazily and held by one data source, so
 * titles and check marks change on the same row objects in place. setKeyword re-titles the name
 * and tag rows, setSelectedType moves the check, and a tapped row reports its kind through
 * reportFilter.
 */
#include "QDXShopSearchCategoryViewController.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UITableView.h"

QD_IMPLEMENT_CLASS(QDXShopSearchCategoryViewController)

std::string QDXShopSearchCategoryViewController::keywordTitle(const char* format) const {
    // With no keyword the format is given a default Value instead, so the rows still get a title
    // before any search.
    return NSString::stringWithFormat(format, keyword_ ? Value(*keyword_) : Value());
}

const std::shared_ptr<QDTitleTableItem>& QDXShopSearchCategoryViewController::allShopItem() {
    if (!allShopItem_) allShopItem_ = QDTitleTableItem::itemWithTitleAndStyle(kAllTitle, kRowStyle);
    return allShopItem_;
}

const std::shared_ptr<QDTitleTableItem>& QDXShopSearchCategoryViewController::nameShopItem() {
    if (!nameShopItem_) nameShopItem_ = QDTitleTableItem::itemWithTitleAndStyle(keywordTitle(kNameTitleFormat), kRowStyle);
    return nameShopItem_;
}

const std::shared_ptr<QDTitleTableItem>& QDXShopSearchCategoryViewController::tagShopItem() {
    if (!tagShopItem_) tagShopItem_ = QDTitleTableItem::itemWithTitleAndStyle(keywordTitle(kTagTitleFormat), kRowStyle);
    return tagShopItem_;
}

const std::shared_ptr<QDListDataSource>& QDXShopSearchCategoryViewController::shopSearchCatDataSource() {
    // Built once from the three lazily made rows; later title and check changes reach the table
    // through these same objects.
    if (!shopSearchCatDataSource_)
        shopSearchCatDataSource_ = std::make_shared<QDListDataSource>(
            std::vector<std::shared_ptr<NSObject>>{allShopItem(), nameShopItem(), tagShopItem()});
    return shopSearchCatDataSource_;
}

void QDXShopSearchCategoryViewController::setKeyword(const std::optional<std::string>& keyword) {
    if (keyword == keyword_) return;
    keyword_ = keyword;
    nameShopItem()->setTitle(keywordTitle(kNameTitleFormat));
    tagShopItem()->setTitle(keywordTitle(kTagTitleFormat));
    // Reloads only when the view is loaded and in a window; otherwise the items already carry the
    // new titles for their next display.
    if (isViewLoaded() && view()->window()) tableView()->reloadData();
}

void QDXShopSearchCategoryViewController::setSelectedType(const std::optional<std::string>& type) {
    if (type == selectedType_) return;
    selectedType_ = type;
    // Only the check marks change here; unlike setKeyword, the table is not reloaded.
    allShopItem()->setChecked(!type || *type == "all");
    nameShopItem()->setChecked(type && *type == "name");
    tagShopItem()->setChecked(type && *type == "tag");
}

void QDXShopSearchCategoryViewController::viewDidLoad() {
    QDXFilterViewController::viewDidLoad();
    setTitle(kPanelTitle);
}

void QDXShopSearchCategoryViewController::viewWillAppear(bool animated) {
    QDXFilterViewController::viewWillAppear(animated);
    // Set on every appearance; it is the same data source object each time.
    setDataSource(shopSearchCatDataSource());
}

void QDXShopSearchCategoryViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                     const NSIndexPath&) {
    // Any object that is not the name or tag row, a null one included, reports "all".
    const char* kind = "all";
    if (object && object == nameShopItem()) kind = "name";
    else if (object && object == tagShopItem()) kind = "tag";
    reportFilter(Value::dictionary({{"shopCat", Value(kind)}}));
}
