/*
 * Building blocks shared by the flight pages, with no state of their own. The colour, label,
 * button and table factories give new views with the flight look and wire their targets.
 * flightAction creates a flight module action whose meta table carries the request parameters, and
 * replies are later read from that same table. The remaining helpers act on a page: they put an
 * empty view over a table, report list failures, build fallback error info, and go back through
 * the step or inner navigation.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"

#include "Libraries/QDTrip/Common/API/ErrorHelper.h"
#include "Libraries/QDTrip/Common/API/QDFlightModule.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/Common/Controller/QDTripStepNavigationController.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace QDFlightPageKit {

std::shared_ptr<UIColor> textGrey() { return UIColor::colorWithRedGreenBlueAlpha(136 / 255.0, 136 / 255.0, 136 / 255.0, 1); }

std::shared_ptr<UIColor> pageBackground() {
    return UIColor::colorWithRedGreenBlueAlpha(252 / 255.0, 252 / 255.0, 252 / 255.0, 1);
}

std::shared_ptr<UILabel> titleLabel(const std::string& text) {
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setFont(QDFont::fzltFontOfSize(20));
    label->setTextColor(textGrey());
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(text);
    return label;
}

std::shared_ptr<UIButton> completeButton(NSObject* target, const std::string& selector) {
    // The button is always 268×40. completeButtonFrame centres it 60 points above the bottom: a
    // 1024×668 area places it at (378, 608).
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 268, 40));
    button->setBackgroundImageForState(UIImage::imageNamed("trip_complete_normal.png"), UIControlStateNormal);
    button->setBackgroundImageForState(UIImage::imageNamed("trip_complete_highlight.png"), UIControlStateHighlighted);
    button->addTargetActionForControlEvents(target, selector, UIControlEventTouchUpInside);
    return button;
}

CGRect completeButtonFrame(CGSize size) { return CGRectMake((size.width - 268) / 2, size.height - 60, 268, 40); }

std::shared_ptr<UIButton> backButton(NSObject* target, const std::string& selector) {
    auto button = std::make_shared<UIButton>(kBackButtonFrame);
    button->setBackgroundImageForState(UIImage::imageNamed("trip_back_normal.png"), UIControlStateNormal);
    button->setBackgroundImageForState(UIImage::imageNamed("trip_back_highlight.png"), UIControlStateHighlighted);
    button->addTargetActionForControlEvents(target, selector, UIControlEventTouchUpInside);
    return button;
}

std::shared_ptr<EasyAction> flightAction(uint32_t actionID, const Value& parameters) {
    // The result is unused; the trip core is obtained before the action is built.
    QDTripCore::getInstance();
    auto action = std::make_shared<EasyAction>(QDFlightModule::kModuleID, actionID);
    // The parameters are copied into the meta table. The callers later read the reply from this
    // same table, under "results", "error" and "errorInfo".
    action->copyToMetaTableFrom(parameters);
    return action;
}

void popStepWithData(const UIViewController& controller, const Value& data) {
    // If the controller's step navigation is not a trip step navigation, nothing is popped and the
    // data goes nowhere.
    auto steps = std::dynamic_pointer_cast<QDTripStepNavigationController>(
        UIViewControllerQDStepNavigationController::stepNavigationController(controller));
    if (steps) steps->popViewControllerAnimatedWithData(true, data);
}

}  // namespace QDFlightPageKit

#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Libraries/QDTrip/Common/Controller/QDTripNavigationInfo.h"
#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Platform/UIKit/UITableView.h"

void QDFlightPageKit::styleChooserCell(UITableViewCell& cell) {
    cell.textLabel()->setFont(QDFont::fzltFontOfSize(16));
    cell.textLabel()->setTextColor(textGrey());
    auto selected = std::make_shared<UIView>(CGRectZero);
    selected->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 99 / 255.0, 39 / 255.0, 1));
    cell.setSelectedBackgroundView(selected);
}

std::shared_ptr<UIButton> QDFlightPageKit::refreshButton(NSObject* target) {
    auto button = std::make_shared<UIButton>(CGRectZero);
    button->setBackgroundImageForState(UIImage::imageNamed("trip_refresh_normal.png"), UIControlStateNormal);
    button->setBackgroundImageForState(UIImage::imageNamed("trip_refresh_highlight.png"), UIControlStateHighlighted);
    // The selector is fixed, so every target passed in must answer "onTapRefreshButton:".
    button->addTargetActionForControlEvents(target, "onTapRefreshButton:", UIControlEventTouchUpInside);
    return button;
}

std::shared_ptr<UITableView> QDFlightPageKit::chooserTable(UITableViewDataSource* dataSource,
                                                          UITableViewDelegate* delegate) {
    auto table = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setBackgroundColor(UIColor::clearColor());
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    return table;
}

// The empty view is kept through the reference. When the list is not empty it is only removed, so
// a later empty state reuses it, and its frame is reset to the table's bounds each time it is
// shown.
void QDFlightPageKit::showEmptyList(UITableView& table, std::shared_ptr<QDEmptyView>& emptyView, bool empty) {
    if (!empty) {
        if (emptyView) emptyView->removeFromSuperview();
        return;
    }
    if (!emptyView) {
        emptyView = std::make_shared<QDEmptyView>(CGRectZero);
        emptyView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    emptyView->setFrame(table.bounds());
    table.addSubview(emptyView);
}

// Unlike showActionFailure in QDFlightOrderKit, a transport failure here offers the screen's
// "reload" instead of an alert. The action must not be null, because it is read without a check.
void QDFlightPageKit::showListFailure(QDTripViewController& screen, const std::shared_ptr<EasyAction>& action) {
    const Value table = action->metaTable();
    if (table.dictionaryPtr() && table.dictionaryPtr()->contains("error"))
        screen.showNetworkErrorReload(true, "reload");
    else
        screen.processEasyActionErrorInfo(table["errorInfo"]);
}

Value QDFlightPageKit::failureErrorInfo(const std::shared_ptr<EasyAction>& action) {
    const Value table = action->metaTable();
    // "errorInfo" is returned as is only when it is a dictionary; any other form falls through to
    // a message built from the action id.
    if (table["errorInfo"].isDictionary()) return table["errorInfo"];
    // An empty status finds the action's default message, else the table's.
    return ErrorHelper::errorMsgFromResponseActionID(Value::dictionary({{"status", ""}}), action->actionID());
}

void QDFlightPageKit::backToOpener(QDTripViewController& page, const Value& data) {
    auto navigator = page.innerNaviController();
    auto navi = page.getMetadataWithKey("navi").objectAs<QDTripNavigationInfo>();
    // Both the inner navigator and a "navi" entry in the page's metadata are needed; without
    // either one the page stays.
    if (!navigator || !navi) return;
    // keep holds the page alive while backToPageAndDestroyWith runs, since that call may release
    // the navigator's own reference to the page.
    auto keep = page.shared_from_this();
    navigator->backToPageAndDestroyWith(navi, data);
}
