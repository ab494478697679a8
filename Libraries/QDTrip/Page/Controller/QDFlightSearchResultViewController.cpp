/*
 * Builds the search result page in viewDidLoad: both sub-controllers are created, added and wired
 * through the notification center, with the tokens kept in observers_ and removed in the
 * destructor. Each appearance records the page, takes a dictionary "enter" as the list's search
 * condition, and lays out the panes; updateLayout puts the filter in the left 256 and the list in
 * the rest. A cabin chosen in the list arrives as a notification and opens the fill-order screen
 * as the root of a new step navigation on the portal stack.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSearchResultViewController.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDShell/QDXMainScreenAccess.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDTrip/Common/Controller/QDTripStepNavigationController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightFilterViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

QD_IMPLEMENT_CLASS(QDFlightSearchResultViewController)

namespace {

constexpr double kResultFilterWidth = 256;
// The name under which the main screen holds the navigation controller that the fill-order steps
// are pushed on.
constexpr const char* kResultPortalStack = "portalNavigationController";

}  // namespace

// Every token added in viewDidLoad is removed here, so no block stays registered after the page is
// gone.
QDFlightSearchResultViewController::~QDFlightSearchResultViewController() {
    auto center = NSNotificationCenter::defaultCenter();
    for (auto& token : observers_) center->removeObserver(token);
}

void QDFlightSearchResultViewController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    const CGSize size = view()->bounds().size;
    filterController_ = std::make_shared<QDFlightFilterViewController>();
    filterController_->initWithFrame(CGRectMake(0, 0, kResultFilterWidth, size.height));
    contentController_ = std::make_shared<QDFlightListViewController>();
    // The list takes the rest of the width, clamped at zero: a 1024-wide page gives a list at x
    // 256 that is 768 wide; a page narrower than 256 gives it 0.
    contentController_->initWithFrame(
        CGRectMake(kResultFilterWidth, 0, std::max(0.0, size.width - kResultFilterWidth), size.height));
    // A change of the page's size (the window places it after the appearance) reflows both panes.
    filterController_->view()->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    contentController_->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubViewController(filterController_);
    addSubViewController(contentController_);

    auto center = NSNotificationCenter::defaultCenter();
    WeakRef<QDFlightSearchResultViewController> weak(this);
    // Each observer is bound to one sub-controller as the posting object, so the same
    // notifications posted by any other list or filter pane are not received.
    const Value list(std::static_pointer_cast<NSObject>(contentController_));
    const Value pane(std::static_pointer_cast<NSObject>(filterController_));
    // The blocks capture the page weakly; a notification arriving after the page is gone is
    // ignored.
    observers_.push_back(center->addObserverForNameObjectUsingBlock(
        QDFlightListViewController::kFillOrderNotification, list, [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->onQDFlightTicketFillOrderNotify(note->userInfo());
        }));
    observers_.push_back(center->addObserverForNameObjectUsingBlock(
        QDFlightListViewController::kFilterNotification, list, [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->filterController_->refreshFilterDataSource(note->userInfo());
        }));
    observers_.push_back(center->addObserverForNameObjectUsingBlock(
        QDFlightFilterViewController::kUpdateNotification, pane, [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->contentController_->updateFilter(note->userInfo());
        }));
}

void QDFlightSearchResultViewController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    // Recorded on every appearance, not only the first.
    QDUserTrack::trackPageEnter(Value(QDFlightListViewController::kTrackPage));
    const Value enter = getMetadataWithKey("enter");
    if (enter.isDictionary()) {
        // Only a dictionary is copied and passed on; any other non-nil "enter" is still deleted
        // below, so a later appearance never reapplies it.
        searchCondition_ = enter.copy();
        contentController_->updateSearchCondition(searchCondition_);
    }
    if (!enter.isNil()) delMetadataWithKey("enter");
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightSearchResultViewController::updateLayout(UIInterfaceOrientation orientation) {
    const CGSize size = view()->bounds().size;
    filterController_->view()->setFrame(CGRectMake(0, 0, kResultFilterWidth, size.height));
    contentController_->view()->setFrame(
        CGRectMake(kResultFilterWidth, 0, std::max(0.0, size.width - kResultFilterWidth), size.height));
    QDTripViewController::updateLayout(orientation);
}

void QDFlightSearchResultViewController::onQDFlightTicketFillOrderNotify(const Value& flightInfo) {
    // Logged out: the login gate opens and the user buys again afterwards.
    if (!checkQDXUserAuthorizer()) return;
    auto main = QDXVozContainerHelper::mainViewController();
    // With no main controller, or no stack under that name, the portal is null and nothing opens.
    auto portal = main ? QDXMainScreenAccess::objectNamed<QDNavigationController>(*main, kResultPortalStack) : nullptr;
    // The fill-order screen is made by class name and sized to this page's bounds.
    auto order = QDTripViewController::controllerWithClassNameFrame(kFillOrderClass, view()->bounds());
    if (!portal || !order) return;
    order->setMetadataWithkey(flightInfo, "enter");
    auto steps = QDTripStepNavigationController::initWithRootViewController(order);
    // The step navigation shows its content with corners rounded by 5, inset 50 from top and
    // bottom and 20 from each side, over a grey background.
    steps->setContentCornerRadius(5);
    steps->setContentInsets(UIEdgeInsetsMake(50, 20, 50, 20));
    steps->setBackgroundColor(QDFlightListStyle::grey(50));
    portal->pushViewControllerWithTransitionStyle(steps, QDTransitionStyleSlideLeft);
}
