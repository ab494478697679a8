// The option list, a page of the passenger container's page navigator ("选择证件类型").
// Its "enter" data: "datasource" (the options in display order, each with "id" and
// "name") and "index" (the row shown selected; one outside the rows selects none). A
// tap on an option hands {"certificate_type": its "id"} back to the page that opened
// the list and drops the list; the back button returns without data. The "enter" entry
// stays, so every appearance takes the options and the selection again.
#pragma once

#include <memory>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Platform/UIKit/UITableView.h"

class UIButton;
class UILabel;

class QDFlightSelectController : public QDTripViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate {
    QD_CLASS(QDFlightSelectController, QDTripViewController)
public:
    static constexpr const char* kCellIdentifier = "QDFlightSelectCellKey";
    static constexpr double kRowHeight = 44;

    QDFlightSelectController() = default;
    // Builds the views (whether the screen is made with init or initWithFrame:).
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;
    void onTapBackButton(const std::shared_ptr<NSObject>& sender);

    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

private:
    void backWithData(const Value& data);

    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UITableView> tableView_;
    Value dataSource_;
};
