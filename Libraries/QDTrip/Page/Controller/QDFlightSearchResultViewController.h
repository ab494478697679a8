// The page a flight search opens (made by class name, with the search under metadata
// "enter": "depart_city_name", "arrive_city_name", "depart_dates"): the filter pane
// (256 wide, left) and the flight list (right) as sub-controllers. Every appearance
// records "Page_FlightList"; the first one with "enter" hands the search to the list and
// deletes "enter". The page relays the list's filter to the pane and the pane's to the
// list, and opens the fill-order screen ("QDFlightFillOrderViewController", by name) for
// a cabin the list hands over: behind the login gate, as the root of a new flight step
// navigation pushed on the main screen's portal stack with style 5. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"

class QDFlightFilterViewController;
class QDFlightListViewController;

class QDFlightSearchResultViewController : public QDTripViewController {
    QD_CLASS(QDFlightSearchResultViewController, QDTripViewController)
public:
    static constexpr const char* kFillOrderClass = "QDFlightFillOrderViewController";

    QDFlightSearchResultViewController() = default;
    ~QDFlightSearchResultViewController() override;

    // Makes both panes and observes them (whether the page is made with init or initWithFrame:).
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    void onQDFlightTicketFillOrderNotify(const Value& flightInfo);

    const std::shared_ptr<QDFlightFilterViewController>& filterController() {
        view();
        return filterController_;
    }
    const std::shared_ptr<QDFlightListViewController>& contentController() {
        view();
        return contentController_;
    }
    const Value& searchCondition() const { return searchCondition_; }

private:
    std::shared_ptr<QDFlightFilterViewController> filterController_;
    std::shared_ptr<QDFlightListViewController> contentController_;
    Value searchCondition_;
    std::vector<std::shared_ptr<NSObject>> observers_;
};
