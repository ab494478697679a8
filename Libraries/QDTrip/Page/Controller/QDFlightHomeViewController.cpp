/*
 * Opens the flight module's entry screen. The constructor brings up the trip core, makes the
 * hot-price pane as the content controller and listens for its offer taps. Each user action (a
 * search, an offer tap, the order list) ends in pushOnPortal, which pushes a screen made from a
 * class name onto the main screen's portal stack. The pane's observer holds the screen weakly and
 * is removed in the destructor, so a late notification reaches nothing. The pane joins as a sub
 * view controller only in viewDidLoad, after the base class has built the view.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightHomeViewController.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDShell/QDXMainScreenAccess.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/Common/Controller/QDTripStepNavigationController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightHotPriceViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(QDFlightHomeViewController)

namespace {

constexpr const char* kHomePortalStack = "portalNavigationController";

}  // namespace

QDFlightHomeViewController::QDFlightHomeViewController() {
    // Called for its effect; the returned instance is not kept.
    QDTripCore::getInstance();
    // The view is not made yet: the pane starts at the screen's size, the first layout fits it.
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto pane = std::make_shared<QDFlightHotPriceViewController>();
    // Placed right of the form: x is kFormWidth and the width is whatever the screen has left,
    // clamped at 0 when the form alone is wider. The pane's initWithFrame starts its first request
    // at once.
    pane->initWithFrame(CGRectMake(kFormWidth, 0, std::max(0.0, screen.size.width - kFormWidth), screen.size.height));
    setContentController(pane);
    WeakRef<QDFlightHomeViewController> weak(this);
    // Only notifications whose object is this pane are observed.
    hotPriceObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDFlightHotPriceViewController::kSelectNotification, Value(std::static_pointer_cast<NSObject>(pane)),
        [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->onQDFlightHotPriceSelectNotify(note->userInfo());
        });
}

QDFlightHomeViewController::~QDFlightHomeViewController() {
    if (hotPriceObserver_) NSNotificationCenter::defaultCenter()->removeObserver(hotPriceObserver_);
}

std::shared_ptr<QDFlightHotPriceViewController> QDFlightHomeViewController::hotPriceController() const {
    return std::dynamic_pointer_cast<QDFlightHotPriceViewController>(contentController());
}

void QDFlightHomeViewController::viewDidLoad() {
    QDFlightSearchViewController::viewDidLoad();
    addSubViewController(contentController());
    view()->setBackgroundColor(UIColor::clearColor());
}

void QDFlightHomeViewController::viewWillAppear(bool animated) {
    QDFlightSearchViewController::viewWillAppear(animated);
    QDUserTrack::trackPageEnter(Value(kTrackPage));
}

void QDFlightHomeViewController::onSearchFlightDepartArriveDepartDate(const std::string& depart,
                                                                      const std::string& arrive,
                                                                      const std::string& departDate) {
    QDUserTrack::trackPageControlClicked(Value(kTrackPage), "Button_FlightSearch");
    pushOnPortal(kResultClass, Value::dictionary({{"depart_city_name", depart},
                                                  {"arrive_city_name", arrive},
                                                  {"depart_dates", departDate}}));
}

void QDFlightHomeViewController::onQDFlightHotPriceSelectNotify(const Value& hotFlight) {
    QDUserTrack::trackPageControlClicked(Value(kTrackPage), "Button_FlightSpecial");
    // The offer's singular "depart_date" is passed on under "depart_dates", the same key a typed
    // search uses.
    pushOnPortal(kResultClass, Value::dictionary({{"depart_city_name", hotFlight["depart_city_name"]},
                                                  {"arrive_city_name", hotFlight["arrive_city_name"]},
                                                  {"depart_dates", hotFlight["depart_date"]}}));
}

void QDFlightHomeViewController::onShwoMyOrderView() {
    // Logged out: the login gate opens and the user taps again afterwards.
    if (!checkQDXUserAuthorizer()) return;
    QDUserTrack::trackPageControlClicked(Value(kTrackPage), "Button_MyFlightOrder");
    pushOnPortal(kOrderListClass, Value());
}

void QDFlightHomeViewController::pushOnPortal(const std::string& className, const Value& enter) {
    auto main = QDXVozContainerHelper::mainViewController();
    // Either step can come back empty: there may be no main view controller, or no navigation
    // named "portalNavigationController" on it.
    auto portal = main ? QDXMainScreenAccess::objectNamed<QDNavigationController>(*main, kHomePortalStack) : nullptr;
    auto screen = QDTripViewController::controllerWithClassNameFrame(className, view()->bounds());
    // The screen is built before the check, sized to this view's bounds; when either the class or
    // the stack is missing, nothing is pushed.
    if (!portal || !screen) return;
    // A nil enter, as the order list passes, leaves the screen without "enter" metadata.
    if (!enter.isNil()) screen->setMetadataWithkey(enter, "enter");
    portal->pushViewControllerWithTransitionStyle(QDTripStepNavigationController::initWithRootViewController(screen),
                                                  QDTransitionStyleSlideLeft);
}
