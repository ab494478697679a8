/*
 * Builds the rating rows from the rate model's current rate type and chooses the error title and
 * pictures. The server's no-records message is treated as an empty list rather than a failure.
 */
#include "QDXShopRateDataSource.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "QDShopRateModel.h"
#include "QDShopRateTableItem.h"
#include "QDXShopInfoDataSource.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(QDXShopRateDataSource, b) {
    b.selector("reArrangeData", &QDXShopRateDataSource::reArrangeData);
    b.selector("pressedImageForError:", &QDXShopRateDataSource::pressedImageForError);
}

namespace {

bool shopRateNoRecords(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    // Matches only a QDErrorResponse whose message equals the no-records text exactly; any other
    // error, or a null one, is handled as a real failure.
    return response && response->msg() == std::optional<std::string>(QDXShopRateDataSource::kNoRecordsMessage);
}

}  // namespace

void QDXShopRateDataSource::tableViewDidLoadModel(UITableView*) { reArrangeData(); }

void QDXShopRateDataSource::reArrangeData() {
    std::vector<std::shared_ptr<NSObject>> rows;
    if (auto rates = std::dynamic_pointer_cast<QDShopRateModel>(model())) {
        // A type whose list has not loaded yet gives no rating rows, though the loading row may
        // still follow.
        for (const auto& rate : rates->currentRateList().value_or(QDShopRateModel::RateList{})) {
            auto row = QDShopRateTableItem::itemWithRateItem(rate);
            row->setIsMall(rates->isMall());
            rows.push_back(std::move(row));
        }
        if (rates->hasNextPage()) rows.push_back(TableMoreButton::itemWithTextSubtitle(kLoadingRowText));
    }
    setItems(std::move(rows));
}

Class QDXShopRateDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    if (std::dynamic_pointer_cast<QDShopRateTableItem>(object)) return NSClassFromString("QDShopRateCell");
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}

std::string QDXShopRateDataSource::titleForError(const std::shared_ptr<NSError>& error) {
    // Example: a reply of "没有查询到记录!" is titled "暂无评论信息"; every other error gets the shared
    // info-panel error title.
    return shopRateNoRecords(error) ? kEmptyTitle : QDXShopInfoDataSource::kErrorTitle;
}

std::shared_ptr<UIImage> QDXShopRateDataSource::imageForError(const std::shared_ptr<NSError>& error) {
    // No picture for the no-records case; other errors use the shared refresh picture, unpressed
    // here and pressed below.
    if (shopRateNoRecords(error)) return nullptr;
    return QDXShopInfoDataSource::refreshErrorImage(false);
}

std::shared_ptr<UIImage> QDXShopRateDataSource::pressedImageForError(const std::shared_ptr<NSError>& error) {
    if (shopRateNoRecords(error)) return nullptr;
    return QDXShopInfoDataSource::refreshErrorImage(true);
}
