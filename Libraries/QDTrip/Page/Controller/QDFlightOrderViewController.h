// "机票订单": the signed-in user's flight orders, five per page (300007), as expandable
// cards (QDFlightOrderCell) in a panel over a dark ground. The first page is asked once
// the creating code has returned to the run loop; further pages when the list is scrolled
// more than 40 points past its end while the server reports a next page, under a
// "加载中..." footer (at most one page request at a time; a failed page is asked again at
// the next such scroll). An empty first page lays the empty view over the screen.
//
// Unpaid cards (status 1) pay (300006: the payment order numbers go to the payment
// hand-off with action 3 after the step navigation is parked as the main screen's
// "tripTradeController") or cancel (300008: the card shows status 2 without a new list
// request), each under the shared HUD. A tap on a card expands or collapses it.
//
// The list reads its orders again from the first page whenever a payment's screens end
// (the hand-off's "QDXRefreshTradeListNotification" without a number: after a payment's
// result and once the cashier is left), so a paid card shows its new state; the cards
// shown stay until the first page answers, which replaces them.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Platform/UIKit/UITableView.h"

class EasyAction;
class QDEmptyView;
class UILabel;

class QDFlightOrderViewController : public QDTripViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate {
    QD_CLASS(QDFlightOrderViewController, QDTripViewController)
public:
    static constexpr const char* kPageName = "Page_FlightOrder";
    static constexpr const char* kCellIdentifier = "loadingCell";
    static constexpr int kRowsPerPage = 5;
    static constexpr double kLoadMoreDistance = 40;
    static constexpr int kPayTagBase = 10000;
    static constexpr int kCancelTagBase = 20000;

    // init: queues the first page request on the main run loop.
    QDFlightOrderViewController();
    ~QDFlightOrderViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    void getOrderInfo();
    // Reads the orders again from the first page (a running page request is dropped).
    void reloadOrders();
    void getOrderFinish(const std::shared_ptr<EasyAction>& action);
    void getOrderFailed(const std::shared_ptr<EasyAction>& action);
    void payOrder(const std::shared_ptr<NSObject>& sender);
    void cancelOrder(const std::shared_ptr<NSObject>& sender);

    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView* scrollView) override;

    // ---- state, for the screen's tests
    const std::shared_ptr<UITableView>& orderTableView() const { return orderTableView_; }
    const std::shared_ptr<UIView>& mainView() const { return mainView_; }
    const Value& orderInfoArray() const { return orderInfoArray_; }
    bool hasNextPage() const { return hasNextPage_; }
    int64_t pageIndex() const { return pageIndex_; }
    bool isLoading() const { return action_ != nullptr; }
    const std::shared_ptr<QDEmptyView>& emptyView() const { return emptyView_; }

private:
    void stopObservingListAction();
    void removeFooter();
    void runOrderAction(uint32_t actionID, size_t index, const char* hudText);
    void onPayFinish(const std::shared_ptr<EasyAction>& action);
    void onCancelFinish(const std::shared_ptr<EasyAction>& action, size_t index);
    void onOrderActionFailed(const std::shared_ptr<EasyAction>& action);

    std::shared_ptr<UIView> mainView_;
    std::shared_ptr<UITableView> orderTableView_;
    std::shared_ptr<UILabel> headerLabel_;
    Value orderInfoArray_ = Value::array();
    std::vector<int64_t> expandIndexArray_;
    bool hasNextPage_ = true;
    bool replaceOnAnswer_ = false;  // the next page answer is a first page read again
    int64_t pageIndex_ = 1;
    std::shared_ptr<EasyAction> action_;
    std::vector<std::shared_ptr<NSObject>> listObservers_;
    std::shared_ptr<NSObject> paymentObserver_;
    std::shared_ptr<QDEmptyView> emptyView_;
};
