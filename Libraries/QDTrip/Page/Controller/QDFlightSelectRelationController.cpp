/*
 * Runs the chooser screen for stored contacts. Every appearance, refresh or retry clears the
 * table, covers it with a loading label and sends one EasyCore request, unless one is already
 * running. When the request finishes, the results become the rows, showing name over phone. A
 * failure leaves the table empty and shows the failure. Tapping a row pops the step with that
 * contact.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectRelationController.h"

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDFlightSelectRelationController, b) {
    using T = QDFlightSelectRelationController;
    b.selector("reload", &T::reload);
    b.selector("onTapRefreshButton:", &T::onTapRefreshButton);
}

QDFlightSelectRelationController::~QDFlightSelectRelationController() {
    // A request still running when the controller goes away is cancelled.
    if (action_) EasyCore::getInstace()->cancelEasyActionAsync(std::move(action_));
}

void QDFlightSelectRelationController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    view()->setBackgroundColor(QDFlightPageKit::pageBackground());
    titleLabel_ = QDFlightPageKit::titleLabel("常用联系人");
    view()->addSubview(titleLabel_);
    tableView_ = QDFlightPageKit::chooserTable(this, this);
    view()->addSubview(tableView_);
    refreshButton_ = QDFlightPageKit::refreshButton(this);
    view()->addSubview(refreshButton_);
}

void QDFlightSelectRelationController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    getUserRelation();
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightSelectRelationController::updateLayout(UIInterfaceOrientation orientation) {
    const CGSize size = view()->bounds().size;
    titleLabel_->setFrame(CGRectMake(20, 10, size.width, 40));
    refreshButton_->setFrame(CGRectMake(size.width - 70, 13, 50, 32));
    // The table leaves 10 points at the bottom, and the loading cover follows its new bounds.
    tableView_->setFrame(CGRectMake(10, 60, size.width - 20, std::max(0.0, size.height - 70)));
    if (loadingView_) loadingView_->setFrame(tableView_->bounds());
    QDTripViewController::updateLayout(orientation);
}

void QDFlightSelectRelationController::getUserRelation() {
    if (action_) return;
    const std::string loading = TableFrameworkStrings::localizedString("Loading...");
    // With no localized loading text, no cover is shown. The cover is made once and reused, with
    // the page's background so that it hides the rows.
    if (!loading.empty()) {
        if (!loadingView_) {
            loadingView_ = std::make_shared<ActivityLabel>(CGRectZero, ActivityLabelStyleWhiteBox, loading);
            loadingView_->setBackgroundColor(view()->backgroundColor());
        }
        loadingView_->setFrame(tableView_->bounds());
        tableView_->addSubview(loadingView_);
    }
    // The old rows are cleared at once, so the table is empty while the new list is awaited and
    // also after a failure.
    relationArray_ = Value();
    tableView_->reloadData();
    QDFlightPageKit::showEmptyList(*tableView_, emptyView_, false);

    action_ = QDFlightPageKit::flightAction(300018, Value::dictionary({{"token", VOX::wapSID()}}));
    QDFlightPageKit::pushObserved(this, action_, &QDFlightSelectRelationController::onGetRelationFinish,
                                  &QDFlightSelectRelationController::onGetRelationFailed);
}

void QDFlightSelectRelationController::removeLoadingView() {
    if (loadingView_) loadingView_->removeFromSuperview();
}

void QDFlightSelectRelationController::onGetRelationFinish(const std::shared_ptr<EasyAction>& action) {
    // Callbacks for any action other than the current one are ignored.
    if (action != action_) return;
    removeLoadingView();
    action_.reset();
    relationArray_ = action->metaTable()["results"];
    // Results that are missing or not an array count as an empty list, which shows the empty view.
    if (!relationArray_.isArray()) relationArray_ = Value::array();
    tableView_->reloadData();
    QDFlightPageKit::showEmptyList(*tableView_, emptyView_, relationArray_.count() == 0);
}

void QDFlightSelectRelationController::onGetRelationFailed(const std::shared_ptr<EasyAction>& action) {
    if (action != action_) return;
    removeLoadingView();
    action_.reset();
    QDFlightPageKit::showListFailure(*this, action);
}

void QDFlightSelectRelationController::reload() {
    // The network-error view is put away with the registered selector name, then the list is asked
    // again.
    showNetworkErrorReload(false, "reload");
    getUserRelation();
}

void QDFlightSelectRelationController::onTapRefreshButton(const std::shared_ptr<NSObject>&) { getUserRelation(); }

int64_t QDFlightSelectRelationController::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    return relationArray_.isArray() ? int64_t(relationArray_.count()) : 0;
}

std::shared_ptr<UITableViewCell> QDFlightSelectRelationController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, kCellIdentifier);
        // Each cell is styled once when created; reused cells keep that style and only get new
        // texts.
        QDFlightPageKit::styleChooserCell(*cell);
    }
    const Value contact = relationArray_[size_t(indexPath.row())];
    // A missing name or phone shows as empty text.
    cell->textLabel()->setText(contact["relation_name"].asString().value_or(""));
    cell->detailTextLabel()->setText(contact["relation_phone"].asString().value_or(""));
    return cell;
}

void QDFlightSelectRelationController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    const Value contact = relationArray_[size_t(indexPath.row())];
    // This holds a reference to the controller until the call ends, so it stays alive even if the
    // pop releases its other owners.
    auto keep = shared_from_this();
    QDFlightPageKit::popStepWithData(*this, Value::dictionary({{"relations", contact}}));
}
