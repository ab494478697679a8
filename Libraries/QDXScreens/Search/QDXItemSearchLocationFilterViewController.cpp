/*
 * Implements the location filter panel and the table delegate that draws its section headers. The
 * controller owns one data source. On each appearance it hands that source to the table, calls
 * reArrangeData and reloads, so the stored recent place and the check mark are current. A tap
 * stores the tapped title as the recent place and then passes the choice to reportFilter.
 */
#include "QDXItemSearchLocationFilterViewController.h"

#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "Libraries/QDUI/Views/QDXMyQuendaListSectionHeaderView.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITableView.h"

QD_IMPLEMENT_CLASS(QDXLocationFilterDelegate)
QD_IMPLEMENT_CLASS(QDXItemSearchLocationFilterViewController)

double QDXLocationFilterDelegate::tableViewHeightForHeaderInSection(UITableView*, int64_t section) {
    // Section 0 gets height 0, which matches the missing header for the untitled first section.
    return section == 0 ? 0 : kHeaderHeight;
}

std::shared_ptr<UIView> QDXLocationFilterDelegate::tableViewViewForHeaderInSection(UITableView* tableView,
                                                                                int64_t section) {
    // The grouped style gets no custom header view.
    if (!tableView || tableView->style() == UITableViewStyleGrouped) return nullptr;
    auto* source = dynamic_cast<SectionedDataSource*>(dataSource());
    // The data source may not be a sectioned one, and the section may be out of range. Both give
    // no header.
    if (!source || section < 0 || size_t(section) >= source->sections().size()) return nullptr;
    const std::string& title = source->sections()[size_t(section)];
    if (title.empty()) return nullptr;
    auto image = URLImageResponse::cachedImageForURL(kHeaderImageURL);
    // When the background picture is not in the cache, the header is built without a background
    // image.
    return std::make_shared<QDXMyQuendaListSectionHeaderView>(
        title, image ? UIImageResizable::qdResizableImageWithCapInsets(*image, UIEdgeInsetsMake(0, 0, 0, 0)) : nullptr);
}

QDXItemSearchLocationFilterViewController::QDXItemSearchLocationFilterViewController(UITableViewStyle style)
    : QDXFilterViewController(style), locDataSource_(std::make_shared<QDXItemSearchLocationFilterDataSource>()) {}

void QDXItemSearchLocationFilterViewController::setSelectedLocation(const std::optional<std::string>& location) {
    // Only an equal, non-empty value is skipped. An empty value always reaches the data source.
    if (location && location == selectedLocation_) return;
    selectedLocation_ = location;
    // An empty location is passed on as the all-places title, so that row is the one checked.
    locDataSource_->setSelectedLocation(location ? location : std::optional<std::string>(kAllPlacesTitle));
}

std::shared_ptr<UITableViewDelegate> QDXItemSearchLocationFilterViewController::createDelegate() {
    return std::make_shared<QDXLocationFilterDelegate>(this);
}

void QDXItemSearchLocationFilterViewController::viewDidLoad() {
    QDXFilterViewController::viewDidLoad();
    setTitle(kPanelTitle);
}

void QDXItemSearchLocationFilterViewController::viewWillAppear(bool animated) {
    QDXFilterViewController::viewWillAppear(animated);
    // The data source is set and rearranged on every appearance, so a place stored by the previous
    // tap shows up as the recent section.
    setDataSource(locDataSource_);
    locDataSource_->reArrangeData();
    tableView()->reloadData();
}

void QDXItemSearchLocationFilterViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                           const NSIndexPath&) {
    auto row = std::dynamic_pointer_cast<QDTitleTableItem>(object);
    if (!row) return;
    // The tapped title, including the all-places title, is saved before reporting, so the next
    // reArrangeData shows it as the recent place.
    QDXUtility::saveObjectForKey(Value(row->title()), QDXItemSearchLocationFilterDataSource::kSelectedPlaceDefaultsKey);
    const std::string location = row->title() == kAllPlacesTitle ? std::string() : row->title();
    reportFilter(Value::dictionary({{"location", Value(location)}}));
}
