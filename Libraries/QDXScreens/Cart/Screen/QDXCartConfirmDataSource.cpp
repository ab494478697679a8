/*
 * Feeds the confirmation table from a lazily built queue holding an address model, then a build
 * model, plus a helper that reads the same two models. Every accessor goes through queneModel, so
 * the cart ids must be set before any accessor is first called; the build model never sees later
 * changes. Each built order becomes one section of one row, drawn by the confirm cell and headed
 * by the seller's nick. The error overlays read the service error code to pick their own picture
 * and title for a missing address or a barred buyer.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmDataSource.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Libraries/QDXScreens/Cart/QDBuildCartOrderModel.h"
#include "Libraries/QDXScreens/Cart/Screen/QDCartConfirmHelper.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmCell.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"

QD_IMPLEMENT_CLASS(QDXCartConfirmDataSource)

const std::shared_ptr<QDQueueModel>& QDXCartConfirmDataSource::queneModel() {
    if (!queueModel_) {
        addRessModel_ = std::make_shared<QDAddressModel>();
        buildModel_ = std::make_shared<QDBuildCartOrderModel>();
        buildModel_->itemIds = cartIds_;
        // The order of the models matters, because the helper takes position 0 as the address
        // model and position 1 as the build model.
        queueModel_ = QDQueueModel::initWithModels({addRessModel_, buildModel_});
        // The helper holds only weak pointers, so these members are what keep the two models
        // alive.
        cartConfirmHelper_ = QDCartConfirmHelper::initWithQueueModel(queueModel_);
    }
    return queueModel_;
}

const std::shared_ptr<QDAddressModel>& QDXCartConfirmDataSource::addRessModel() {
    queneModel();
    return addRessModel_;
}

const std::shared_ptr<QDBuildCartOrderModel>& QDXCartConfirmDataSource::buildModel() {
    queneModel();
    return buildModel_;
}

const std::shared_ptr<QDCartConfirmHelper>& QDXCartConfirmDataSource::cartConfirmHelper() {
    queneModel();
    return cartConfirmHelper_;
}

std::shared_ptr<Model> QDXCartConfirmDataSource::model() { return queneModel(); }

std::shared_ptr<NewCartOrderItem> QDXCartConfirmDataSource::orderAtSection(int64_t section) {
    const auto& orders = buildModel()->cartOrderItems;
    // A section out of range gives null, which the cell shows as an empty row of height 0.
    if (section < 0 || size_t(section) >= orders.size()) return nullptr;
    return orders[size_t(section)];
}

std::optional<std::string> QDXCartConfirmDataSource::serviceErrorCode(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    // Only errors of the QDErrorResponse type carry a code. Any other error, and a null one, gives
    // no code.
    return response ? response->code() : std::nullopt;
}

int64_t QDXCartConfirmDataSource::numberOfSectionsInTableView(UITableView*) {
    return int64_t(buildModel()->cartOrderItems.size());
}

// Each section holds exactly one row, the whole order.
int64_t QDXCartConfirmDataSource::tableViewNumberOfRowsInSection(UITableView*, int64_t) { return 1; }

std::shared_ptr<NSObject> QDXCartConfirmDataSource::tableViewObjectForRowAtIndexPath(UITableView*,
                                                                                   const NSIndexPath& indexPath) {
    return orderAtSection(indexPath.section());
}

Class QDXCartConfirmDataSource::tableViewCellClassForObject(UITableView*, const std::shared_ptr<NSObject>&) {
    return QDXCartConfirmCell::staticClass();
}

std::optional<std::string> QDXCartConfirmDataSource::tableViewTitleForHeaderInSection(UITableView*, int64_t section) {
    auto order = orderAtSection(section);
    if (!order || !order->seller) return std::nullopt;
    // A seller without a nick gives no header title.
    return order->seller->nick;
}

std::shared_ptr<UIImage> QDXCartConfirmDataSource::imageForEmpty() {
    return URLImageResponse::cachedImageForURL(kEmptyImageURL);
}

std::shared_ptr<UIImage> QDXCartConfirmDataSource::imageForError(const std::shared_ptr<NSError>& error) {
    const auto code = serviceErrorCode(error);
    // Comparing an empty optional with a code is false, so errors without a code fall through to
    // the base picture.
    if (code == QDAddressModel::kAddressEmptyCode) return URLImageResponse::cachedImageForURL(kNoAddressImageURL);
    if (code == kBuyerStatusErrorCode) return URLImageResponse::cachedImageForURL(kBuyerStatusImageURL);
    return TableViewDataSource::imageForError(error);
}

std::string QDXCartConfirmDataSource::titleForError(const std::shared_ptr<NSError>& error) {
    if (serviceErrorCode(error) == QDAddressModel::kAddressEmptyCode) return kNoAddressTitle;
    return TableViewDataSource::titleForError(error);
}

std::string QDXCartConfirmDataSource::subtitleForError(const std::shared_ptr<NSError>& error) {
    // The no-address overlay shows its own title and no subtitle.
    if (serviceErrorCode(error) == QDAddressModel::kAddressEmptyCode) return {};
    return TableViewDataSource::subtitleForError(error);
}
