// The left pane of the flight search result page (256 wide): the flight list's filter
// as three groups of check rows, "起飞时段" (four departure periods, bits 1, 2, 4, 8
// of "flight_period"), "航空公司" (one row per key of "airline_codes", in its order,
// under the airline's short name) and "行程单" (one row, "itinerary"). The page hands
// it every filter the list builds (refreshFilterDataSource); every tap flips one row
// and posts the whole filter as "QDFlightFilterUpdateNotify" (object the pane). It
// holds no filter logic of its own. Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UITableView.h"

class UILabel;

class QDFlightFilterViewController : public QDTripViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate {
    QD_CLASS(QDFlightFilterViewController, QDTripViewController)
public:
    static constexpr const char* kUpdateNotification = "QDFlightFilterUpdateNotify";

    QDFlightFilterViewController() = default;

    // Builds title and table (whether made with init or initWithFrame:).
    void viewDidLoad() override;
    // Rebuilds from metadata "enter" when present (and deletes it), then lays out.
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    // Rebuilds the rows from a filter {"flight_period", "airline_codes", "itinerary"}.
    void refreshFilterDataSource(const Value& filter);
    // Posts the complete filter the rows show.
    void updateFilterNotification();

    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    const Value& dataSource() const { return dataSource_; }
    const std::shared_ptr<UITableView>& tableView() {
        view();
        return tableView_;
    }

private:
    void setTableContentSize();

    Value dataSource_ = Value::array();
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UITableView> tableView_;
};
