// What the passenger pages share: their title label, the orange confirmation button,
// the grey of their texts and the way they start a flight request. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIGeometry.h"

class EasyAction;
class NSObject;
class UIButton;
class UIColor;
class UILabel;
class UIViewController;

namespace QDFlightPageKit {

// (136,136,136): the titles and rows of the passenger pages.
std::shared_ptr<UIColor> textGrey();
// (252,252,252): the ground of the choosers and of the passenger container's pages.
std::shared_ptr<UIColor> pageBackground();

// A title in the app's main font at 20, grey, on a clear background.
std::shared_ptr<UILabel> titleLabel(const std::string& text);
// A 268 x 40 button with the "trip_complete" images sending the selector to the target.
std::shared_ptr<UIButton> completeButton(NSObject* target, const std::string& selector);
// The frame of that button in a view of that size: centred, its top 60 above the bottom.
CGRect completeButtonFrame(CGSize size);
// The 50 x 32 back button at (10, 10) with the "trip_back" images sending the selector to the target.
std::shared_ptr<UIButton> backButton(NSObject* target, const std::string& selector);
constexpr CGRect kBackButtonFrame{{10, 10}, {50, 32}};

// A flight action (module 30000) with the parameters in its metaTable; the flight
// modules are registered first, so a page reached without the flight home still works.
std::shared_ptr<EasyAction> flightAction(uint32_t actionID, const Value& parameters);

// Pops the controller's step panel with the data as the "back" of the panel below it;
// nothing when it stands in no flight step navigation.
void popStepWithData(const UIViewController& controller, const Value& data);

}  // namespace QDFlightPageKit

class QDEmptyView;
class QDTripViewController;
class UITableView;
class UITableViewCell;
class UITableViewDataSource;
class UITableViewDelegate;
namespace QDFlightPageKit {
// A plain table without separators on a clear background, fed and told by the screen.
std::shared_ptr<UITableView> chooserTable(UITableViewDataSource* dataSource, UITableViewDelegate* delegate);
// The chooser's list without rows says so: the empty view ("没有找到符合条件的记录"), made on
// first use, lies over the table while `empty`, and leaves it otherwise.
void showEmptyList(UITableView& table, std::shared_ptr<QDEmptyView>& emptyView, bool empty);
// A failed list request: a transport failure ("error") shows the network-error view whose
// retry sends "reload"; any other failure goes to the flight error handling.
void showListFailure(QDTripViewController& screen, const std::shared_ptr<EasyAction>& action);
// The failed action's error information: the server's ("errorInfo"), or for a reply that
// could not be read (no "errorInfo", no transport "error") the flight message table's
// default message for the action, so that the screen never fails in silence.
Value failureErrorInfo(const std::shared_ptr<EasyAction>& action);
// Pushes the action; its outcome reaches the screen's member functions while the screen lives.
template <class Screen>
void pushObserved(Screen* screen, const std::shared_ptr<EasyAction>& action,
                  void (Screen::*finish)(const std::shared_ptr<EasyAction>&),
                  void (Screen::*failed)(const std::shared_ptr<EasyAction>&)) {
    WeakRef<Screen> weak(screen);
    EasyCore::getInstace()->pushEasyActionAsyncFinishFailed(
        action,
        [weak, finish](const std::shared_ptr<EasyAction>& done) {
            if (auto self = weak.lock()) ((*self).*finish)(done);
        },
        [weak, failed](const std::shared_ptr<EasyAction>& done) {
            if (auto self = weak.lock()) ((*self).*failed)(done);
        });
}
// The look of a chooser row: the title in the app's main font at 16, grey; an orange
// (255,99,39) background while selected.
void styleChooserCell(UITableViewCell& cell);
// Returns from a page the inner navigation opened to the page that opened it (its "navi"
// metadata), with the data as that page's "back" (nil: nothing chosen), and drops the page.
void backToOpener(QDTripViewController& page, const Value& data);
// The choosers' refresh button ("trip_refresh" images) sending onTapRefreshButton: to the target.
std::shared_ptr<UIButton> refreshButton(NSObject* target);
}  // namespace QDFlightPageKit
