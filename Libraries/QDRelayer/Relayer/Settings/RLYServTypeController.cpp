/*
 * Lists the sharers of shareServiceList_ that are not yet authorised and lets the user authorise
 * one. viewDidLoad starts listening for kRLYServiceAuthorizedNotification and fills
 * serviceDictionary_, sharer id to title, through prepareServiceNeedAuthorized; a tap starts an
 * authorise-only flow for the row's sharer. When the notification names a sharer, updateService
 * drops its row, turns on auto-sharing for it, reloads the table and pops the screen.
 */
#include "Libraries/QDRelayer/Relayer/Settings/RLYServTypeController.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/UIImage+ImageWithName.h"
#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"

QD_REGISTER_CLASS(RLYServTypeController, b) {
    b.selector("updateService:", &RLYServTypeController::updateService);
    b.selector("prepareServiceNeedAuthorized", &RLYServTypeController::prepareServiceNeedAuthorized);
}

// Removes the observer so that the notification center no longer calls a destroyed controller.
RLYServTypeController::~RLYServTypeController() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

void RLYServTypeController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    setTitle(kTitle);
    // Registration happens only when the view loads, so a controller whose view never loads gets
    // no updates.
    NSNotificationCenter::defaultCenter()->addObserverSelectorNameObject(self(), "updateService:",
                                                                         kRLYServiceAuthorizedNotification);
    auto table = tableView();
    table->setBackgroundColor(UIColor::colorWithWhiteAlpha(kBackgroundWhite, 1));
    table->setSeparatorColor(UIColor::colorWithWhiteAlpha(kSeparatorWhite, 1));
    table->setSeparatorStyle(UITableViewCellSeparatorStyleSingleLine);
    serviceDictionary_ = Dictionary();
    prepareServiceNeedAuthorized();
}

void RLYServTypeController::prepareServiceNeedAuthorized() {
    for (Class cls : shareServiceList_) {
        auto sharer = RLYSharer::sharerOfClass(cls);
        if (!sharer || sharer->isAuthorized()) continue;
        // Rows are keyed by sharer id, which the cell later also uses as a class name; sharers
        // with the same id give one row.
        serviceDictionary_.set(sharer->sharerId(), Value(sharer->sharerTitle()));
    }
}

void RLYServTypeController::updateService(std::shared_ptr<NSNotification> notification) {
    if (!notification || !notification->object().isString()) return;
    // Keeps the controller alive while popping may release it.
    auto keep = self<RLYServTypeController>();
    std::string sharerId = notification->object().stringValue();
    serviceDictionary_.remove(sharerId);
    if (auto services = RLY::authorizedService())
        if (auto sharer = services->at(sharerId)) sharer->setShouldAutoShare(true);
    // Reloads only a loaded view, so the notification never forces the view to load.
    if (isViewLoaded()) tableView()->reloadData();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int64_t RLYServTypeController::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    // One section, whose rows follow serviceDictionary_'s entry order.
    return int64_t(serviceDictionary_.size());
}

std::shared_ptr<UITableViewCell> RLYServTypeController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                    const NSIndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kCellIdentifier);
    // A row past the data keeps the cell as it was dequeued or made.
    if (indexPath.row() < 0 || size_t(indexPath.row()) >= serviceDictionary_.size()) return cell;
    const auto& [sharerId, title] = serviceDictionary_.entries()[size_t(indexPath.row())];
    auto sharer = RLYSharer::sharerOfClass(NSClassFromString(sharerId));
    cell->imageView()->setImage(sharer ? ImageWithName::imageWithName(sharer->sharerIcon()) : nullptr);
    cell->textLabel()->setText(title.stringValue());
    return cell;
}

void RLYServTypeController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    if (indexPath.row() < 0 || size_t(indexPath.row()) >= serviceDictionary_.size()) return;
    Value title = serviceDictionary_.entries()[size_t(indexPath.row())].second;
    std::vector<std::string> named;
    // Example: the entries A → "X" and B → "X" give two matches for a tap on either row, and the
    // tap is dropped.
    for (const auto& [sharerId, entryTitle] : serviceDictionary_)
        if (entryTitle == title) named.push_back(sharerId);
    // Two services of one title cannot be told apart: nothing happens.
    if (named.size() != 1) return;
    auto sharer = RLYSharer::sharerOfClass(NSClassFromString(named.front()));
    if (!sharer) return;
    sharer->setIsOnlyAuthorize(true);
    sharer->authorize();
}
