// The right pane of the flight search result page: the flights of one route and day.
//
// - updateSearchCondition starts a search (300001) for a condition {"depart_city_name",
//   "arrive_city_name", "depart_dates", ...}: the city codes come from the city table
//   (an unknown name gives ""), the names stay out of the request. The price calendar
//   (300017, 180 days from today) is asked again unless one is held and the handed
//   condition names the cities of the held one; one still on its way for the same cities
//   serves the new search (it is asked for once). Prices sort by amount, texts too.
// - A result builds the filter (every airline shown, all four periods, no itinerary
//   receipt) or refreshes the airlines of the held one, posts it as
//   "QDFlightTicketFilterNotify", filters, sorts (price or departure time, ascending or
//   descending) and shows one section per flight. updateFilter applies the filter pane's
//   filter: airlines and periods locally, a changed itinerary as a new search.
// - A tap on a flight opens it (one loading row, then one row per cabin of 300002) and
//   closes the open one; buying a cabin (its row or its buy button) posts
//   "QDFlightTicketFillOrderNotify" with a new dictionary: the flight's fields, then the
//   cabin's, then the search condition's.
// - A day of the price calendar strip searches that day and posts
//   "QDTripFlightSearchConditionChanged" {"depart_dates": day}. The strip holds at most the
//   180 days asked for and builds a day's button as it comes near the screen.
// - A successful search is repeated after 1200 s, one failed at the server after 600 s
//   (one refresh task at most; every search start drops it); a transport failure shows
//   the network-error view, whose button calls reload.
//
// Main thread only; the refresh task's notice comes from the timing thread and is
// moved to the main thread without waiting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UITableView.h"

class ActivityLabel;
class AutoRefreshFlightInfoTask;
class EasyAction;
class QDFlightOrderButton;
class QDPriceButton;
class UILabel;
class UIScrollView;

class QDFlightListViewController : public QDTripViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
    QD_CLASS(QDFlightListViewController, QDTripViewController)
public:
    static constexpr const char* kFilterNotification = "QDFlightTicketFilterNotify";
    static constexpr const char* kFillOrderNotification = "QDFlightTicketFillOrderNotify";
    static constexpr const char* kConditionChangedNotification = "QDTripFlightSearchConditionChanged";
    static constexpr const char* kTrackPage = "Page_FlightList";
    static constexpr double kRefreshAfterResult = 1200;
    static constexpr double kRefreshAfterError = 600;

    QDFlightListViewController() = default;
    ~QDFlightListViewController() override;

    // Builds the views (whether made with init or initWithFrame:).
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    void updateSearchCondition(const Value& condition);
    void updateFilter(const Value& filter);
    void reload();
    void sortPrice(const std::shared_ptr<NSObject>& sender);
    void sortTime(const std::shared_ptr<NSObject>& sender);
    void onTapFlightInfoSection(const std::shared_ptr<NSObject>& sender);
    void onTapBuyButton(const std::shared_ptr<NSObject>& sender);
    void onTapPriceButton(const std::shared_ptr<NSObject>& sender);
    // Kept for callers; the arrows change with the table.
    void changeArrowImage() {}

    // ---- the table
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    // The price strip builds the days that come near the screen.
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // ---- state, for the page and for tests
    const Value& searchCondition() const { return searchCondition_; }
    const Value& displayFlightInfoArray() const { return displayFlightInfoArray_; }
    const Value& priceInfoArray() const { return priceInfoArray_; }
    const Value& cabinInfoArray() const { return cabinInfoArray_; }
    const Value& filterDic() const { return filterDic_; }
    int64_t sortIndex() const { return sortIndex_; }
    int64_t currentOpenIndex() const { return currentOpenIndex_; }
    bool isSearching() const { return flightAction_ != nullptr; }
    bool isLoadingAgents() const { return agentAction_ != nullptr; }
    bool isLoadingPrices() const { return priceAction_ != nullptr; }
    bool hasRefreshTask() const { return refreshTask_ != nullptr; }

    const std::shared_ptr<UITableView>& listTalbeView() {
        view();
        return listTalbeView_;
    }
    const std::shared_ptr<UILabel>& titleInfoLabel() {
        view();
        return titleInfoLabel_;
    }
    const std::shared_ptr<QDFlightOrderButton>& priceButton() {
        view();
        return priceButton_;
    }
    const std::shared_ptr<QDFlightOrderButton>& timeButton() {
        view();
        return timeButton_;
    }
    const std::shared_ptr<UIScrollView>& priceScrollView() {
        view();
        return priceScrollView_;
    }
    const std::shared_ptr<ActivityLabel>& loadingView() const { return loadingView_; }

private:
    void getFlightInfo(const Value& parameters);
    void onGetFlightInfoFinish(const std::shared_ptr<EasyAction>& action);
    void onGetFlightInfoFailed(const std::shared_ptr<EasyAction>& action);
    void getFlightAgentInfo();
    void onGetFlightAgentFinish(const std::shared_ptr<EasyAction>& action);
    void onGetFlightAgentFailed(const std::shared_ptr<EasyAction>& action);
    void getPriceInfo(const Value& parameters);
    void onGetPriceInfoFinish(const std::shared_ptr<EasyAction>& action);
    void onGetPriceInfoFailed(const std::shared_ptr<EasyAction>& action);

    void initFilterDicWith(const Value& flights);
    void updateFilterDicWith(const Value& flights);
    void postFilter();
    Value filterFlightInfoArray() const;
    bool checkDepartHourWith(const Value& flight, int64_t periods) const;
    void sortFlights();
    void closeOpenFlight();

    void buyCabinAtIndex(int64_t index);
    void refreshPriceButton();
    // Builds the day buttons not built yet within a strip's width either side of the left edge.
    void buildPriceButtonsAround(double left);
    void scrollPriceStripTo(const std::shared_ptr<QDPriceButton>& button);
    std::shared_ptr<QDPriceButton> selectedPriceButton() const;
    // Shows the route and date as the title; the title setter stays callable beside it.
    void setTitle();
    using QDTripViewController::setTitle;
    void showLoadingView(bool show);

    void registerAutoRefreshWithInterval(double interval);
    void unregisterAutoRefreshTask();
    static void cancelAction(std::shared_ptr<EasyAction>& action);

    Value searchCondition_;
    Value originFlightInfoArray_ = Value::array();
    Value displayFlightInfoArray_ = Value::array();
    Value priceInfoArray_;
    Value cabinInfoArray_;
    Value filterDic_;
    Value flightInfoDic_;
    int64_t sortIndex_ = 0;
    int64_t currentOpenIndex_ = -1;
    std::shared_ptr<EasyAction> flightAction_, agentAction_, priceAction_;
    // The cities (codes) of the calendar being asked for by priceAction_.
    Value priceCities_;
    std::shared_ptr<AutoRefreshFlightInfoTask> refreshTask_;
    std::shared_ptr<NSObject> refreshObserver_;

    std::shared_ptr<UITableView> listTalbeView_;
    std::shared_ptr<UILabel> titleInfoLabel_;
    std::shared_ptr<UIView> toolView_;
    std::shared_ptr<QDFlightOrderButton> priceButton_, timeButton_;
    std::shared_ptr<UIScrollView> priceScrollView_;
    // The calendar's day buttons by day, null where not built yet.
    std::vector<std::shared_ptr<QDPriceButton>> priceButtons_;
    std::shared_ptr<ActivityLabel> loadingView_;
};
