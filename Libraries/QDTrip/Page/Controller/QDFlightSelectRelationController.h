// "常用联系人": the user's stored contact persons (action 300018, asked every time the
// screen will appear and on every refresh), under a loading cover while the request
// runs, and under the empty view when the list holds no contact. A tap on a contact pops
// the step at once with {"relations": that contact}.
#pragma once

#include <memory>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Platform/UIKit/UITableView.h"

class ActivityLabel;
class EasyAction;
class QDEmptyView;
class UIButton;
class UILabel;

class QDFlightSelectRelationController : public QDTripViewController,
                                         public UITableViewDataSource,
                                         public UITableViewDelegate {
    QD_CLASS(QDFlightSelectRelationController, QDTripViewController)
public:
    static constexpr const char* kCellIdentifier = "QDFlightSelectRelationCell";

    QDFlightSelectRelationController() = default;
    ~QDFlightSelectRelationController() override;
    // Builds the views (whether the screen is made with init or initWithFrame:).
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    void getUserRelation();
    void onGetRelationFinish(const std::shared_ptr<EasyAction>& action);
    void onGetRelationFailed(const std::shared_ptr<EasyAction>& action);
    void reload();
    void onTapRefreshButton(const std::shared_ptr<NSObject>& sender);

    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    const std::shared_ptr<ActivityLabel>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QDEmptyView>& emptyView() const { return emptyView_; }
    const std::shared_ptr<UIButton>& refreshButton() const { return refreshButton_; }
    bool isLoading() const { return action_ != nullptr; }

private:
    void removeLoadingView();

    std::shared_ptr<ActivityLabel> loadingView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<QDEmptyView> emptyView_;  // over the table while the list is empty
    std::shared_ptr<UIButton> refreshButton_;
    std::shared_ptr<EasyAction> action_;
    Value relationArray_;
};
