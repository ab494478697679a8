/*
 * Runs the chooser screen for stored passengers. Each time the screen will appear, the controller
 * sends one EasyCore request, unless one is already running. The results are deduplicated by
 * certificate key and the existing ticks are moved onto the new rows by passenger "id". Rows
 * toggle the ticks in selectIndexs_, and OK pops the step with the ticked passengers in ticking
 * order. action_ marks the one request being waited on. Cancelling clears action_ first, so a late
 * finish or failure callback for an old action finds a different action_ and does nothing.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectPassgenerController.h"

#include <algorithm>
#include <set>

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Libraries/QDTrip/Common/API/QDTripCertificateTypeHelper.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPassgenerCell.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

// These names are the selectors reached through target-action: the refresh and OK buttons, and the
// network-error view's "reload".
QD_REGISTER_CLASS(QDFlightSelectPassgenerController, b) {
    using T = QDFlightSelectPassgenerController;
    b.selector("reload", &T::reload);
    b.selector("onTapRefreshButton:", &T::onTapRefreshButton);
    b.selector("onTapOKButton:", &T::onTapOKButton);
}

QDFlightSelectPassgenerController::~QDFlightSelectPassgenerController() { dropAction(); }

void QDFlightSelectPassgenerController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    view()->setBackgroundColor(QDFlightPageKit::pageBackground());
    titleLabel_ = QDFlightPageKit::titleLabel("常用登机人");
    view()->addSubview(titleLabel_);
    refreshButton_ = QDFlightPageKit::refreshButton(this);
    view()->addSubview(refreshButton_);
    tableView_ = QDFlightPageKit::chooserTable(this, this);
    view()->addSubview(tableView_);
    okButton_ = std::make_shared<UIButton>(CGRectZero);
    if (auto image = UIImage::imageNamed("trip_blue_button.png"))
        okButton_->setBackgroundImageForState(image->stretchableImageWithLeftCapWidthTopCapHeight(5, 0),
                                              UIControlStateNormal);
    okButton_->setTitleForState("确 定", UIControlStateNormal);
    okButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    okButton_->addTargetActionForControlEvents(this, "onTapOKButton:", UIControlEventTouchUpInside);
    view()->addSubview(okButton_);
}

void QDFlightSelectPassgenerController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    getUserPassgener();
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightSelectPassgenerController::updateLayout(UIInterfaceOrientation orientation) {
    const CGSize size = view()->bounds().size;
    titleLabel_->setFrame(CGRectMake(20, 10, size.width, 40));
    refreshButton_->setFrame(CGRectMake(size.width - 70, 13, 50, 32));
    // The table spans from y 60 down to 60 points above the bottom. The OK button fills the strip
    // from 50 to 10 points above the bottom, so on a 480-high view the table ends at 420 and the
    // button covers 430 to 470.
    tableView_->setFrame(CGRectMake(10, 60, size.width - 20, std::max(0.0, size.height - 120)));
    okButton_->setFrame(CGRectMake(20, size.height - 50, size.width - 40, 40));
    QDTripViewController::updateLayout(orientation);
}

// ---------------------------------------------------------------- the list request

void QDFlightSelectPassgenerController::getUserPassgener() {
    // While a request is running, another appearance does not start a second one.
    if (action_) return;
    action_ = QDFlightPageKit::flightAction(300010, Value::dictionary({{"token", VOX::wapSID()}}));
    QDFlightPageKit::pushObserved(this, action_, &QDFlightSelectPassgenerController::onGetPassgenerFinish,
                                  &QDFlightSelectPassgenerController::onGetPassgenerFailed);
}

void QDFlightSelectPassgenerController::dropAction() {
    if (!action_) return;
    // action_ is emptied before the cancel, so a callback for this action that still arrives finds
    // action_ different and returns.
    auto action = std::move(action_);
    EasyCore::getInstace()->cancelEasyActionAsync(action);
}

void QDFlightSelectPassgenerController::onGetPassgenerFinish(const std::shared_ptr<EasyAction>& action) {
    if (action != action_) return;
    action_.reset();
    Value listed = action->metaTable()["results"];
    if (!listed.isArray()) listed = Value::array();
    // One certificate, however it was typed, is one traveller: listed once, as first kept.
    Value results = Value::array();
    std::set<std::string> certificates;
    for (const Value& passenger : *listed.arrayPtr()) {
        const std::string key = QDFlightHelper::certificateKeyOf(passenger);
        // A passenger whose key is empty is always kept. For a nonempty key only the first
        // passenger with that key is kept, and later duplicates are dropped.
        if (key.empty() || certificates.insert(key).second) results.addObject(passenger);
    }

    // Each tick moves to the row of the same passenger ("id", compared as numbers).
    std::vector<int64_t> moved;
    // For example, old rows [A id 7, B id 9] with ticks [1, 0] and new rows [B id 9, C, A id 7]
    // give ticks [0, 2], keeping the ticking order. A tick whose passenger has no "id" or is no
    // longer listed is dropped, and two ticks landing on one row count once.
    const size_t oldCount = passgenerArray_.isArray() ? passgenerArray_.count() : 0;
    for (int64_t row : selectIndexs_) {
        if (row < 0 || size_t(row) >= oldCount) continue;
        const Value id = passgenerArray_[size_t(row)]["id"];
        if (id.isNil()) continue;
        for (size_t n = 0; n < results.count(); ++n) {
            const Value other = results[n]["id"];
            if (!other.isNil() && other.longLongValue() == id.longLongValue()) {
                if (std::find(moved.begin(), moved.end(), int64_t(n)) == moved.end()) moved.push_back(int64_t(n));
                break;
            }
        }
    }
    selectIndexs_ = std::move(moved);
    passgenerArray_ = results;
    tableView_->reloadData();
    // The empty view shows only when the list arrives with no passengers.
    QDFlightPageKit::showEmptyList(*tableView_, emptyView_, passgenerArray_.count() == 0);
}

void QDFlightSelectPassgenerController::onGetPassgenerFailed(const std::shared_ptr<EasyAction>& action) {
    if (action != action_) return;
    action_.reset();
    // The current list and ticks stay as they were; only the failure is shown.
    QDFlightPageKit::showListFailure(*this, action);
}

void QDFlightSelectPassgenerController::reload() {
    // The network-error view is put away with the selector registered above, then the screen asks
    // again.
    showNetworkErrorReload(false, "reload");
    clearAndRequest();
}

void QDFlightSelectPassgenerController::onTapRefreshButton(const std::shared_ptr<NSObject>&) { clearAndRequest(); }

void QDFlightSelectPassgenerController::clearAndRequest() {
    // Ticks are cleared together with the list, since they are row numbers into it.
    selectIndexs_.clear();
    passgenerArray_ = Value();
    tableView_->reloadData();
    // The empty view stays hidden while the new list is awaited. A request is only sent when
    // checkQDXUserAuthorizer returns true.
    QDFlightPageKit::showEmptyList(*tableView_, emptyView_, false);
    if (checkQDXUserAuthorizer()) getUserPassgener();
}

void QDFlightSelectPassgenerController::onTapOKButton(const std::shared_ptr<NSObject>&) {
    Value chosen = Value::array();
    const size_t count = passgenerArray_.isArray() ? passgenerArray_.count() : 0;
    // Ticks outside the current rows are skipped.
    for (int64_t row : selectIndexs_)
        if (row >= 0 && size_t(row) < count) chosen.addObject(passgenerArray_[size_t(row)]);
    // This holds a reference to the controller until the call ends, so it stays alive even if the
    // pop releases its other owners.
    auto keep = shared_from_this();
    QDFlightPageKit::popStepWithData(*this, Value::dictionary({{"passengers", chosen}}));
}

// ---------------------------------------------------------------- rows

int64_t QDFlightSelectPassgenerController::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    return passgenerArray_.isArray() ? int64_t(passgenerArray_.count()) : 0;
}

std::shared_ptr<UITableViewCell> QDFlightSelectPassgenerController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QDFlightPassgenerCell>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = std::make_shared<QDFlightPassgenerCell>(UITableViewCellStyleSubtitle, kCellIdentifier);
        QDFlightPageKit::styleChooserCell(*cell);
    }
    const int64_t row = indexPath.row();
    const Value passenger = passgenerArray_[size_t(row)];
    cell->textLabel()->setText(passenger["name"].asString().value_or(""));
    const std::string certificate =
        QDTripCertificateTypeHelper::getInstance()->getCertificateNameBy(passenger["certificate_type"].integerValue());
    cell->detailTextLabel()->setText(certificate + ":" + passenger["certificate_id"].asString().value_or(""));
    // The tick is rebuilt from selectIndexs_ every time, so a reused cell never keeps the tick of
    // another row.
    cell->selectQDFlightPassgenerCell(std::find(selectIndexs_.begin(), selectIndexs_.end(), row) != selectIndexs_.end());
    return cell;
}

void QDFlightSelectPassgenerController::tableViewDidSelectRowAtIndexPath(UITableView* tableView,
                                                                         const NSIndexPath& indexPath) {
    const int64_t row = indexPath.row();
    auto found = std::find(selectIndexs_.begin(), selectIndexs_.end(), row);
    const bool ticked = found == selectIndexs_.end();
    if (ticked)
        selectIndexs_.push_back(row);
    else
        selectIndexs_.erase(found);
    // Only a cell returned for the row is updated in place. Any other row shows its tick when
    // cellForRow next builds it.
    if (auto cell = std::dynamic_pointer_cast<QDFlightPassgenerCell>(tableView->cellForRowAtIndexPath(indexPath)))
        cell->selectQDFlightPassgenerCell(ticked);
}
