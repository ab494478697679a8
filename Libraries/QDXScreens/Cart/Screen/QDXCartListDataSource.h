// The sections of the cart list: one per valid seller group (its entries as rows,
// headed by the seller's nick; a group without seller has no header), then, when there
// are invalid groups, one row counting the invalid entries that folds them in and out
// (section V, V = the number of valid groups), then, unfolded, one section per invalid
// group. Each load renews the selection: a cart of up to 5 units starts fully
// selected, a larger one with nothing selected.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

class NewCartItem;
class NewCartSellerItem;
class QDCartHelper;
class QDCartModel;

class QDXCartListDataSource : public TableViewDataSource {
    QD_CLASS(QDXCartListDataSource, TableViewDataSource)
public:
    static constexpr const char* kEmptyImageName = "cart_list_empty.png";
    static constexpr const char* kEmptyTitle = "您的购物车还是空的";
    static constexpr const char* kEmptySubtitle = "去收藏夹看看吧";
    // Below this many units a loaded cart starts fully selected.
    static constexpr int kSelectAllBelowUnits = 6;

    QDXCartListDataSource();

    const std::shared_ptr<QDCartModel>& cartModel() const { return cartModel_; }
    const std::shared_ptr<QDCartHelper>& cartHelper() const { return cartHelper_; }
    bool showInvalidItems() const { return showInvalidItems_; }
    void setShowInvalidItems(bool show) { showInvalidItems_ = show; }

    // The section of the invalid-count row (the number of valid groups).
    int64_t invalidCountSection() const;
    // The group a section shows (nil for the count row and past the groups).
    std::shared_ptr<NewCartSellerItem> groupAtSection(int64_t section) const;
    bool isValidSection(int64_t section) const { return section >= 0 && section < invalidCountSection(); }

    std::shared_ptr<Model> model() override;

    // ----- table
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    std::optional<NSIndexPath> tableViewIndexPathForObject(UITableView* tableView,
                                                           const std::shared_ptr<NSObject>& object) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    void tableViewCellWillAppearAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                            const NSIndexPath& indexPath) override;
    void tableViewDidLoadModel(UITableView* tableView) override;

    // ----- overlays
    std::shared_ptr<UIImage> imageForEmpty() override;
    std::string titleForEmpty() override { return kEmptyTitle; }
    std::string subtitleForEmpty() override { return kEmptySubtitle; }

private:
    std::shared_ptr<QDCartModel> cartModel_;
    std::shared_ptr<QDCartHelper> cartHelper_;
    bool showInvalidItems_ = false;
};
