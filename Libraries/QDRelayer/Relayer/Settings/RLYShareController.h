// "账号设置": the bound microblog accounts, each with its service's icon and account
// name, and an add-account row leading to RLYServTypeController. The edit button
// (enabled only while there are accounts) lets the user unbind accounts: a deleted
// row logs its sharer class out. While editing only the account rows show.
//
// Rows follow the order in which the registry yields its authorised services;
// accounts are added (never removed) each time the screen appears. A host presents
// the screen inside a navigation controller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UITableViewController.h"

class UISwitch;

class RLYShareController : public UITableViewController, public UIAlertViewDelegate {
    QD_CLASS(RLYShareController, UITableViewController)
public:
    static constexpr const char* kTitle = "账号设置";
    static constexpr const char* kAccountCellIdentifier = "Cell";
    static constexpr const char* kAddAccountCellIdentifier = "Create";
    static constexpr const char* kAddAccountImageName = "account_add";
    static constexpr const char* kAddAccountText = "添加新帐号";
    static constexpr const char* kDefaultAccountName = "default";
    static constexpr const char* kNoAccountMessage = "no account needs to edit";
    static constexpr const char* kNoAccountButton = "OK";

    explicit RLYShareController(UITableViewStyle style = UITableViewStylePlain) : UITableViewController(style) {}
    static std::shared_ptr<RLYShareController> initWithStyle(UITableViewStyle style) {
        return std::make_shared<RLYShareController>(style);
    }

    const std::vector<Class>& shareServiceList() const { return shareServiceList_; }
    // Sharer id → account name, in row order.
    const Dictionary& accountDictionary() const { return accountDictionary_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Adds (or renames) the account of every registered sharer that is authorised.
    void loadSharedServiceData();
    void backAction();
    // The registered sharer at the switch's tag (in row order) shares automatically or not.
    void switchValueChanged(std::shared_ptr<UISwitch> sender);
    // The table's own change of mode, then its sections follow (see the class comment).
    void setEditingAnimated(bool editing, bool animated) override;

    // ---- table
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    bool tableViewCanEditRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView* tableView,
                                                                       const NSIndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(UITableView* tableView, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

private:
    int64_t accountCount() const { return int64_t(accountDictionary_.size()); }
    // The sections the table shows in a mode for a number of accounts.
    bool hasAccountSection(int64_t accounts) const { return accounts > 0; }
    bool hasAddAccountSection(bool editing, int64_t accounts) const;
    bool isAccountRow(const NSIndexPath& indexPath) const;

    std::vector<Class> shareServiceList_;
    Dictionary accountDictionary_;
};
