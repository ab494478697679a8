// The full share menu for one item: every sharer that can take the item, in two
// sections, "行为" (the local actions of the sharers list) and "服务" (the online
// services), each sorted by title. A tap shares the item through the row's sharer and
// closes the menu. In editing mode ("编辑") the sharers the user hid come back with
// their switches off and a tap flips a row's switch; "完成" stores the hidden sharers
// as the user default "RLYExcluded" and leaves them out again. A menu closed while
// editing forgets its changes. Shown through the sharing presenter.
//
// A row is a dictionary: "className" → the sharer class name, "name" → its title.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/RLYItem.h"
#include "Platform/UIKit/UITableViewController.h"

class RLYShareMenu : public UITableViewController {
    QD_CLASS(RLYShareMenu, UITableViewController)
public:
    static constexpr const char* kTitle = "分享";
    static constexpr const char* kEditButtonTitle = "编辑";
    static constexpr const char* kActionsHeader = "行为";
    static constexpr const char* kServicesHeader = "服务";
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr const char* kClassNameKey = "className";
    static constexpr const char* kNameKey = "name";

    explicit RLYShareMenu(UITableViewStyle style = UITableViewStylePlain);
    static std::shared_ptr<RLYShareMenu> initWithStyle(UITableViewStyle style) {
        return std::make_shared<RLYShareMenu>(style);
    }

    const std::shared_ptr<RLYItem>& item() const { return item_; }
    // Keeps the item and builds the rows for it.
    void setItem(std::shared_ptr<RLYItem> item);
    const std::vector<std::vector<Dictionary>>& tableData() const { return tableData_; }
    const Dictionary& exclusions() const { return exclusions_; }

    // The rows of the sharers list's "actions" or "services" that exist, can share and
    // take the item's type, sorted by title.
    std::vector<Dictionary> section(const std::string& key) const;
    // Builds the rows again; animated, the hidden rows come in (editing) or go (not editing).
    void rebuildTableDataAnimated(bool animated);
    Dictionary rowDataAtIndexPath(const NSIndexPath& indexPath) const;

    void cancel();
    void edit();
    void save();

    // ---- table
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    UITableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView*, const NSIndexPath&) override {
        return UITableViewCellEditingStyleNone;
    }
    bool tableViewShouldIndentWhileEditingRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void viewDidDisappear(bool animated) override;

private:
    bool isExcluded(const std::string& className) const { return exclusions_.contains(className); }

    std::shared_ptr<RLYItem> item_;
    std::vector<std::vector<Dictionary>> tableData_;
    Dictionary exclusions_;
};
