/*
 * Backs the account settings table: each time it appears it merges the registry's authorised
 * sharers into accountDictionary_, whose entry order gives the account rows of section 0, followed
 * by an add-account section that leads to RLYServTypeController. hasAccountSection and
 * hasAddAccountSection work out the section layout from the editing mode and the account count.
 * The data-source methods, setEditingAnimated and the delete commit all take their sections from
 * that one rule, so the animated inserts and deletes match what numberOfSectionsInTableView
 * reports afterwards.
 */
#include "Libraries/QDRelayer/Relayer/Settings/RLYShareController.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/UIImage+ImageWithName.h"
#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Libraries/QDRelayer/Relayer/Settings/RLYServTypeController.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISwitch.h"

// Registers the methods that are called by selector name: the bar button action, the switch's
// target action and the data reload.
QD_REGISTER_CLASS(RLYShareController, b) {
    b.selector("backAction", &RLYShareController::backAction);
    b.selector("switchValueChanged:", &RLYShareController::switchValueChanged);
    b.selector("loadSharedServiceData", &RLYShareController::loadSharedServiceData);
}

void RLYShareController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    setTitle(kTitle);
    tableView()->setBackgroundColor(UIColor::clearColor());
    navigationItem()->setRightBarButtonItem(editButtonItem());
    // Snapshot of the registry's shared service classes. Its size is the number of accounts at
    // which the add-account section hides, and the same list is handed on to
    // RLYServTypeController.
    shareServiceList_ = RLY::sharedService();
    // Starts empty; entries come only from loadSharedServiceData, which viewWillAppear calls.
    accountDictionary_ = Dictionary();
}

void RLYShareController::viewWillAppear(bool animated) {
    UITableViewController::viewWillAppear(animated);
    // Reloading on every appearance picks up sharers authorised while the picker screen was
    // pushed; this pass only sets entries and never drops one.
    loadSharedServiceData();
    // The edit button is usable only while there is at least one account.
    editButtonItem()->setEnabled(accountCount() > 0);
    tableView()->reloadData();
}

void RLYShareController::loadSharedServiceData() {
    auto services = RLY::authorizedService();
    // With no registry map, the current entries stay as they are.
    if (!services) return;
    for (const auto& [sharerId, sharer] : *services) {
        // Null sharers and sharers that are not yet authorised get no row.
        if (!sharer || !sharer->isAuthorized()) continue;
        auto account = RLY::getAuthValueForKeyForSharer("account", sharerId);
        // A sharer without a stored "account" value shows kDefaultAccountName; set replaces an
        // existing entry under the same id, which renames the row.
        accountDictionary_.set(sharerId, Value(account.value_or(kDefaultAccountName)));
    }
}

void RLYShareController::backAction() { dismissModalViewControllerAnimated(true); }

void RLYShareController::switchValueChanged(std::shared_ptr<UISwitch> sender) {
    if (!sender) return;
    auto ids = accountDictionary_.allKeys();
    // The tag is used as a row index into the key order; tags outside [0, count) are ignored.
    if (sender->tag() < 0 || size_t(sender->tag()) >= ids.size()) return;
    auto services = RLY::authorizedService();
    // The id at that index is looked up in the current registry; if the lookup yields no sharer,
    // nothing changes.
    if (auto sharer = services ? services->at(ids[size_t(sender->tag())]) : nullptr) sharer->setShouldAutoShare(sender->isOn());
}

bool RLYShareController::hasAddAccountSection(bool editing, int64_t accounts) const {
    // Outside editing, the section shows when there are no accounts or fewer accounts than shared
    // services. Example: 2 services and 1 account gives true, 2 and 2 gives false, and editing
    // gives false whatever the counts.
    return !editing && (accounts == 0 || accounts < int64_t(shareServiceList_.size()));
}

bool RLYShareController::isAccountRow(const NSIndexPath& indexPath) const {
    // Only section 0 rows below the account count are accounts. The add-account row, whether in
    // section 1 or in section 0 when there are no accounts, is not.
    return indexPath.section() == 0 && indexPath.row() >= 0 && indexPath.row() < accountCount();
}

void RLYShareController::setEditingAnimated(bool editing, bool animated) {
    // Read before the base call, because the base call changes isEditing().
    bool wasEditing = isEditing();
    UITableViewController::setEditingAnimated(editing, animated);
    // A call that repeats the current mode leaves the sections alone.
    if (wasEditing == editing) return;
    int64_t accounts = accountCount();
    // Entering editing with no accounts shows an alert that has this controller as its delegate.
    if (editing && accounts == 0) {
        std::make_shared<UIAlertView>("", kNoAccountMessage, WeakDelegate<UIAlertViewDelegate>(this), std::string(kNoAccountButton),
                                      std::vector<std::string>())
            ->show();
    }
    // Leaving editing with no accounts disables the button again.
    if (!editing && accounts == 0) editButtonItem()->setEnabled(false);
    // The add-account row goes while editing and comes back after it (with no account
    // at all it goes too, so that the table always shows what it is told it shows).
    bool addBefore = hasAddAccountSection(wasEditing, accounts), addAfter = hasAddAccountSection(editing, accounts);
    // The add-account section sits after the account section when that section exists, otherwise
    // at 0. Example: 1 account of 2 services, entering editing gives addBefore true and addAfter
    // false, so section 1 is deleted.
    int64_t addSection = hasAccountSection(accounts) ? 1 : 0;
    if (addBefore && !addAfter) tableView()->deleteSectionsWithRowAnimation({addSection}, UITableViewRowAnimationFade);
    else if (!addBefore && addAfter) tableView()->insertSectionsWithRowAnimation({addSection}, UITableViewRowAnimationFade);
}

// ---------------------------------------------------------------- table

int64_t RLYShareController::numberOfSectionsInTableView(UITableView*) {
    int64_t accounts = accountCount();
    // Example: 1 account of 3 services gives 1 + 1 = 2 sections outside editing and 1 while
    // editing.
    return (hasAccountSection(accounts) ? 1 : 0) + (hasAddAccountSection(isEditing(), accounts) ? 1 : 0);
}

int64_t RLYShareController::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    int64_t accounts = accountCount();
    // With accounts, section 0 holds one row per account.
    if (section == 0 && hasAccountSection(accounts)) return accounts;
    // Any other section is the add-account section with its single row, or 0 rows when that
    // section is hidden.
    return hasAddAccountSection(isEditing(), accounts) ? 1 : 0;
}

std::shared_ptr<UITableViewCell> RLYShareController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                 const NSIndexPath& indexPath) {
    // Paths that are not account rows get the add-account cell; it has its own reuse identifier,
    // so the two layouts never swap.
    if (!isAccountRow(indexPath)) {
        auto cell = tableView->dequeueReusableCellWithIdentifier(kAddAccountCellIdentifier);
        if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kAddAccountCellIdentifier);
        cell->imageView()->setImage(ImageWithName::imageWithName(kAddAccountImageName));
        cell->textLabel()->setText(kAddAccountText);
        return cell;
    }
    auto cell = tableView->dequeueReusableCellWithIdentifier(kAccountCellIdentifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kAccountCellIdentifier);
        if (accountCount() > 0) cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    // The row index picks the entry at the same position in accountDictionary_, a position that
    // isAccountRow has already bounded.
    const auto& [sharerId, account] = accountDictionary_.entries()[size_t(indexPath.row())];
    std::shared_ptr<UIImage> icon;
    auto services = RLY::authorizedService();
    // The icon comes from the registered sharer with that id. Without one the image is set to
    // null, so a reused cell shows no stale icon.
    if (auto sharer = std::dynamic_pointer_cast<RLYSharer>(services ? services->at(sharerId) : nullptr))
        icon = ImageWithName::imageWithName(sharer->sharerIcon());
    cell->imageView()->setImage(icon);
    // The account value goes through a format to become the label's text.
    cell->textLabel()->setText(NSString::stringWithFormat("%@", account));
    return cell;
}

bool RLYShareController::tableViewCanEditRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    // Only account rows can be edited, so the add-account row never shows a delete control.
    return isAccountRow(indexPath);
}

UITableViewCellEditingStyle RLYShareController::tableViewEditingStyleForRowAtIndexPath(UITableView*,
                                                                                       const NSIndexPath& indexPath) {
    return isAccountRow(indexPath) ? UITableViewCellEditingStyleDelete : UITableViewCellEditingStyleNone;
}

void RLYShareController::tableViewCommitEditingStyleForRowAtIndexPath(UITableView* tableView,
                                                                     UITableViewCellEditingStyle style,
                                                                     const NSIndexPath& indexPath) {
    // Only deletions of account rows are handled.
    if (style != UITableViewCellEditingStyleDelete || !isAccountRow(indexPath)) return;
    // Holds a strong reference to this controller across the logout and the table updates.
    auto keep = self<RLYShareController>();
    bool editing = isEditing();
    // Measured before the removal, so the later check can tell whether the add-account section is
    // newly needed.
    bool addBefore = hasAddAccountSection(editing, accountCount());
    std::string sharerId = accountDictionary_.entries()[size_t(indexPath.row())].first;
    // The entry is removed before the table update, so the data source's counts already match the
    // rows that remain.
    accountDictionary_.remove(sharerId);
    RLY::logoutOfService(sharerId);
    int64_t left = accountCount();
    // The deletion and any insertion are batched and checked once against the final counts.
    // Example: outside editing, 2 services and 2 accounts, deleting one deletes row 1 and inserts
    // section 1.
    tableView->beginUpdates();
    // When the last account goes, the whole section 0 is deleted, because
    // numberOfSectionsInTableView no longer counts it.
    if (left > 0) tableView->deleteRowsAtIndexPathsWithRowAnimation({indexPath}, UITableViewRowAnimationFade);
    else tableView->deleteSectionsWithRowAnimation({0}, UITableViewRowAnimationFade);
    // Out of editing, the add-account row comes back once an account is missing.
    if (!addBefore && hasAddAccountSection(editing, left))
        tableView->insertSectionsWithRowAnimation({left > 0 ? 1 : 0}, UITableViewRowAnimationFade);
    tableView->endUpdates();
}

void RLYShareController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    // Account rows do nothing when tapped; only the add-account row pushes the service picker.
    if (isAccountRow(indexPath)) return;
    auto add = RLYServTypeController::initWithStyle(UITableViewStyleGrouped);
    // The picker gets the same service list that this screen compares the account count against.
    add->setShareServiceList(shareServiceList_);
    // Without a navigation controller, nothing is pushed.
    if (auto navigation = navigationController()) navigation->pushViewControllerAnimated(add, true);
}
