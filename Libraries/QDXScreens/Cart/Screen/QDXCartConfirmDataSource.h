// The sections of the order confirmation: one per seller order that the server built,
// one row each (the NewCartOrderItem, shown by QDXCartConfirmCell), headed by the
// seller's nick. Its model is a queue of the address list and the build model: the
// addresses load first, then the orders are built for the chosen address. The
// overlays: "bundle://cart_list_empty.png" when nothing was built; "ADDRESS_EMPTY"
// (no address at all) and "BuyerStatusError" (the buyer may not buy) have pictures and
// titles of their own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

class NewCartOrderItem;
class QDAddressModel;
class QDBuildCartOrderModel;
class QDCartConfirmHelper;
class QDQueueModel;

class QDXCartConfirmDataSource : public TableViewDataSource {
    QD_CLASS(QDXCartConfirmDataSource, TableViewDataSource)
public:
    static constexpr const char* kEmptyImageURL = "bundle://cart_list_empty.png";
    static constexpr const char* kNoAddressImageURL = "bundle://cart_confirm_noAddress.png";
    static constexpr const char* kNoAddressTitle = "还没有收货地址";
    static constexpr const char* kBuyerStatusImageURL = "bundle://image_cry.png";
    static constexpr const char* kBuyerStatusErrorCode = "BuyerStatusError";

    QDXCartConfirmDataSource() = default;

    const std::vector<std::string>& cartIds() const { return cartIds_; }
    // Given before the queue is made (the build model takes them then).
    void setCartIds(std::vector<std::string> cartIds) { cartIds_ = std::move(cartIds); }

    // The queue [address model, build model] and its helper, made on first use.
    const std::shared_ptr<QDQueueModel>& queneModel();
    const std::shared_ptr<QDAddressModel>& addRessModel();
    const std::shared_ptr<QDBuildCartOrderModel>& buildModel();
    const std::shared_ptr<QDCartConfirmHelper>& cartConfirmHelper();
    std::shared_ptr<Model> model() override;

    // The built order of a section (nil past the end).
    std::shared_ptr<NewCartOrderItem> orderAtSection(int64_t section);

    // The code of a service error (nil for other errors).
    static std::optional<std::string> serviceErrorCode(const std::shared_ptr<NSError>& error);

    // ----- table
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView* tableView, int64_t section) override;

    // ----- overlays
    std::shared_ptr<UIImage> imageForEmpty() override;
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) override;
    std::string titleForError(const std::shared_ptr<NSError>& error) override;
    std::string subtitleForError(const std::shared_ptr<NSError>& error) override;

private:
    std::shared_ptr<QDQueueModel> queueModel_;
    std::vector<std::string> cartIds_;
    std::shared_ptr<QDAddressModel> addRessModel_;
    std::shared_ptr<QDBuildCartOrderModel> buildModel_;
    std::shared_ptr<QDCartConfirmHelper> cartConfirmHelper_;
};
