// "添加新帐号": the services of the list that are not bound yet, each with its icon and
// title. A tap starts that sharer's authorisation (marked only to authorise); when it
// has completed ("SERVICE_AUTHORIZED") the service leaves the list, shares
// automatically from then on and the screen goes back.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UITableViewController.h"

class NSNotification;

class RLYServTypeController : public UITableViewController {
    QD_CLASS(RLYServTypeController, UITableViewController)
public:
    static constexpr const char* kTitle = "添加新帐号";
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr double kBackgroundWhite = 249.0 / 255.0;
    static constexpr double kSeparatorWhite = 224.0 / 255.0;

    explicit RLYServTypeController(UITableViewStyle style = UITableViewStylePlain) : UITableViewController(style) {}
    static std::shared_ptr<RLYServTypeController> initWithStyle(UITableViewStyle style) {
        return std::make_shared<RLYServTypeController>(style);
    }
    ~RLYServTypeController() override;

    const std::vector<Class>& shareServiceList() const { return shareServiceList_; }
    void setShareServiceList(std::vector<Class> list) { shareServiceList_ = std::move(list); }
    // Sharer id → title of every listed service not bound yet, in row order.
    const Dictionary& serviceDictionary() const { return serviceDictionary_; }

    void viewDidLoad() override;
    void prepareServiceNeedAuthorized();
    // "SERVICE_AUTHORIZED" (object: the sharer id).
    void updateService(std::shared_ptr<NSNotification> notification);

    // ---- table
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

private:
    std::vector<Class> shareServiceList_;
    Dictionary serviceDictionary_;
};
