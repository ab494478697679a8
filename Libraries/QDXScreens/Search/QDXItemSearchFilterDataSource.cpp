/*
 * Builds five fixed rows once, then reArrangeData copies the request's values into them. It also
 * maps the two row item classes to their cell classes.
 */
#include "QDXItemSearchFilterDataSource.h"

#include <array>

#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(QDXItemSearchFilterDataSource, b) {
    b.initializer("initWithSerachRequest:", &QDXItemSearchFilterDataSource::initWithSerachRequest);
    b.readonlyProperty("mallItem", &QDXItemSearchFilterDataSource::mallItem);
    b.readonlyProperty("globalItem", &QDXItemSearchFilterDataSource::globalItem);
    b.readonlyProperty("feeItem", &QDXItemSearchFilterDataSource::feeItem);
    b.readonlyProperty("prepayItem", &QDXItemSearchFilterDataSource::prepayItem);
    b.readonlyProperty("priceItem", &QDXItemSearchFilterDataSource::priceItem);
    b.selector("reArrangeData", &QDXItemSearchFilterDataSource::reArrangeData);
}

namespace {

// Each entry pairs an item class name with a cell class name and is consulted before the base
// class mapping.
constexpr std::array kFilterCellMappings{
    QDListDataSource::CellMapping{"QDRightSwitchItem", false, "QDRightSwitchCell"},
    QDListDataSource::CellMapping{"QDTwoInputItem", false, "QDRightTwoInputCell"},
};

// Writes the price as decimal text, for example 1500 becomes "1500" and 0 becomes "0".
std::string filterPriceText(uint32_t price) { return NSString::stringWithFormat("%d", int64_t(price)); }

}  // namespace

std::shared_ptr<QDXItemSearchFilterDataSource> QDXItemSearchFilterDataSource::initWithSerachRequest(
    std::shared_ptr<KAPISearchRequest> request) {
    auto source = std::make_shared<QDXItemSearchFilterDataSource>();
    // Stored before reArrangeData runs, so the rows receive the request's values.
    source->searchRequest_ = std::move(request);
    source->mallItem_ = QDRightSwitchItem::itemWithTitleBoolValue(kMallTitle, false);
    source->globalItem_ = QDRightSwitchItem::itemWithTitleBoolValue(kGlobalTitle, false);
    source->feeItem_ = QDRightSwitchItem::itemWithTitleBoolValue(kFreeShippingTitle, false);
    source->prepayItem_ = QDRightSwitchItem::itemWithTitleBoolValue(kPrepayTitle, false);
    // Every row starts as false or empty, which is what remains when the request is null.
    source->priceItem_ = QDTwoInputItem::itemWithTitleFirstValueSecondValue(kPriceTitle, "", "");
    source->reArrangeData();
    // Set after the values are filled in, and the order is fixed from here on.
    source->setItems({source->mallItem_, source->globalItem_, source->feeItem_, source->prepayItem_, source->priceItem_});
    return source;
}

void QDXItemSearchFilterDataSource::reArrangeData() {
    // With a null request, the rows are left as they are, including any user edits.
    if (!searchRequest_) return;
    // Overwrites whatever the user switched since the last call.
    mallItem_->setValue(searchRequest_->isMall());
    globalItem_->setValue(searchRequest_->isGlobal());
    feeItem_->setValue(searchRequest_->isFreeShipping());
    prepayItem_->setValue(searchRequest_->isPrepay());
    priceItem_->setFirstValue(filterPriceText(searchRequest_->startPrice()));
    priceItem_->setSecondValue(filterPriceText(searchRequest_->endPrice()));
}

Class QDXItemSearchFilterDataSource::tableViewCellClassForObject(UITableView* tableView,
                                                                 const std::shared_ptr<NSObject>& object) {
    // A null object, or a class not in the mapping table, falls back to the base lookup.
    if (object)
        if (Class cell = mappedCellClassForObject(*object, kFilterCellMappings)) return cell;
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}
