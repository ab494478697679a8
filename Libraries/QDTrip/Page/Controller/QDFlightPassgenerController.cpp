/*
 * Runs the passenger container. The constructor subscribes to the add-passenger notification. The
 * first appearance with "enter" data builds the inner navigator over the whole view and opens the
 * add-passenger form with that data. Each appearance and each layout stretches the navigator to
 * the view. The notification pops the step, handing the new passenger to the screen below.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightPassgenerController.h"

#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightAddPassgenerController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

QD_IMPLEMENT_CLASS(QDFlightPassgenerController)

QDFlightPassgenerController::QDFlightPassgenerController() {
    // The block captures a weak reference, so the notification center never keeps the container
    // alive; the token is stored so the destructor can remove it.
    WeakRef<QDFlightPassgenerController> weak(this);
    addObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDFlightAddPassgenerController::kAddPassgenerNotification, Value(),
        [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.get()) self->onQDFlightAddPassgenerNotify(note);
        });
}

QDFlightPassgenerController::~QDFlightPassgenerController() {
    NSNotificationCenter::defaultCenter()->removeObserver(addObserver_);
}

void QDFlightPassgenerController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    // Checking for an existing navigator, and deleting "enter" after the build, keep later
    // appearances from opening a second form.
    if (Value enter = getMetadataWithKey("enter"); !enter.isNil() && !contentController_) {
        const CGSize size = view()->bounds().size;
        contentController_ = std::make_shared<QDTripInnerNaviController>();
        contentController_->initWithFrame(CGRectMake(0, 0, size.width, size.height));
        // The navigator's ground matches the choosers' page background.
        contentController_->view()->setBackgroundColor(QDFlightPageKit::pageBackground());
        addSubViewController(contentController_);
        auto info = std::make_shared<QDTripNavigationInfo>();
        info->ToClassName = "QDFlightAddPassgenerController";
        contentController_->goToPageWith(info, enter);
        delMetadataWithKey("enter");
    }
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightPassgenerController::updateLayout(UIInterfaceOrientation orientation) {
    if (contentController_) {
        const CGSize size = view()->bounds().size;
        contentController_->view()->setFrame(CGRectMake(0, 0, size.width, size.height));
    }
    QDTripViewController::updateLayout(orientation);
}

void QDFlightPassgenerController::onQDFlightAddPassgenerNotify(const std::shared_ptr<NSNotification>& notification) {
    // A strong reference keeps the container alive through the pop, in case its step held the last
    // owner.
    auto keep = shared_from_this();
    QDFlightPageKit::popStepWithData(*this, notification->userInfo());
}
