// "常用登机人": the user's stored passengers (action 300010, asked every time the screen
// will appear), any of which can be ticked; OK pops the step with {"passengers": the
// ticked passengers in ticking order}. Ticks follow the passengers: when a new list
// arrives each tick moves to the row of the passenger with the same "id" and ticks of
// passengers no longer listed are dropped. Refresh (and the network-error view's retry)
// clears the ticks and the list and asks again, or opens the login gate when no user is
// logged in. A list without passengers shows the empty view over the table.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Platform/UIKit/UITableView.h"

class EasyAction;
class QDEmptyView;
class UIButton;
class UILabel;

class QDFlightSelectPassgenerController : public QDTripViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
    QD_CLASS(QDFlightSelectPassgenerController, QDTripViewController)
public:
    static constexpr const char* kCellIdentifier = "QDFlightSelectPassgenerCell";

    QDFlightSelectPassgenerController() = default;
    ~QDFlightSelectPassgenerController() override;
    // Builds the views (whether the screen is made with init or initWithFrame:).
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    void getUserPassgener();
    void onGetPassgenerFinish(const std::shared_ptr<EasyAction>& action);
    void onGetPassgenerFailed(const std::shared_ptr<EasyAction>& action);
    void reload();
    void onTapRefreshButton(const std::shared_ptr<NSObject>& sender);
    void onTapOKButton(const std::shared_ptr<NSObject>& sender);

    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    const std::shared_ptr<UIButton>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QDEmptyView>& emptyView() const { return emptyView_; }
    const std::shared_ptr<UIButton>& okButton() const { return okButton_; }
    const std::vector<int64_t>& selectIndexs() const { return selectIndexs_; }
    bool isLoading() const { return action_ != nullptr; }

private:
    void clearAndRequest();
    void dropAction();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> refreshButton_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<QDEmptyView> emptyView_;  // over the table while the list is empty
    std::shared_ptr<UIButton> okButton_;
    std::shared_ptr<EasyAction> action_;
    std::vector<int64_t> selectIndexs_;
    Value passgenerArray_;
};
