/*
 * Shows the "datasource" array from the screen's "enter" metadata, marks the row named by "index",
 * and returns to the opener through QDFlightPageKit::backToOpener. A picked row sends back a
 * dictionary holding the row's "id" under "certificate_type"; the back button sends an empty
 * Value. viewDidLoad builds the back button, title and table once; each appearance reloads the
 * data and then lays them out for the current bounds.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectController.h"

#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDFlightSelectController, b) {
    // Registered under this name so the back button made below can call it.
    b.selector("onTapBackButton:", &QDFlightSelectController::onTapBackButton);
}

void QDFlightSelectController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    backButton_ = QDFlightPageKit::backButton(this, "onTapBackButton:");
    view()->addSubview(backButton_);
    titleLabel_ = QDFlightPageKit::titleLabel("选择证件类型");
    titleLabel_->setTextAlignment(UITextAlignmentLeft);
    view()->addSubview(titleLabel_);
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
}

void QDFlightSelectController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    // Without an "enter" dictionary the table keeps the rows it already had.
    if (Value enter = getMetadataWithKey("enter"); enter.isDictionary()) {
        // A "datasource" that is not an array becomes an empty array, so the table shows no rows.
        dataSource_ = enter["datasource"].isArray() ? enter["datasource"] : Value::array();
        // Reloads before selecting, so the row to mark exists in the table.
        tableView_->reloadData();
        const int64_t index = enter["index"].integerValue();
        // An index outside the rows, negative or too large, leaves nothing selected.
        if (index >= 0 && index < int64_t(dataSource_.count()))
            tableView_->selectRowAtIndexPathAnimatedScrollPosition(NSIndexPath::indexPathForRowInSection(index, 0), true,
                                                                   UITableViewScrollPositionNone);
    }
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightSelectController::updateLayout(UIInterfaceOrientation orientation) {
    QDTripViewController::updateLayout(orientation);
    const CGSize size = view()->bounds().size;
    backButton_->setFrame(QDFlightPageKit::kBackButtonFrame);
    // Title from x 70 with 10 points spare on the right; table from y 60 with 10 spare below, its
    // height zero when the view is under 70 tall.
    titleLabel_->setFrame(CGRectMake(70, 10, size.width - 80, 40));
    tableView_->setFrame(CGRectMake(0, 60, size.width, std::max(0.0, size.height - 70)));
}

int64_t QDFlightSelectController::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    return dataSource_.isArray() ? int64_t(dataSource_.count()) : 0;
}

double QDFlightSelectController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) { return kRowHeight; }

std::shared_ptr<UITableViewCell> QDFlightSelectController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                          const NSIndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kCellIdentifier);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(16));
        cell->textLabel()->setTextColor(UIColor::grayColor());
        auto selected = std::make_shared<UIView>(CGRectZero);
        selected->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(255 / 255.0, 118 / 255.0, 43 / 255.0, 1));
        cell->setSelectedBackgroundView(selected);
    }
    // Reused cells keep their creation styling; only the name is set here.
    cell->textLabel()->setText(dataSource_[size_t(indexPath.row())]["name"].stringValue());
    return cell;
}

void QDFlightSelectController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    // The row's "id" value is passed on as it stands under the "certificate_type" key.
    backWithData(Value::dictionary({{"certificate_type", dataSource_[size_t(indexPath.row())]["id"]}}));
}

void QDFlightSelectController::onTapBackButton(const std::shared_ptr<NSObject>&) { backWithData(Value()); }

// Both exits, a picked row and the back button, leave through this one call.
void QDFlightSelectController::backWithData(const Value& data) { QDFlightPageKit::backToOpener(*this, data); }
