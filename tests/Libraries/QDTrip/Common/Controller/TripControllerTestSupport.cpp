/*
 * Holds the shared state behind the flight screen tests. A process-wide call log lives in a
 * function-local static vector, and two counters track the login gate. TripLoggingScreen's
 * appearance, rotation and layout overrides each append its name and the step to the log, then
 * call the base class. A class registered under the gate's name counts each authorization request
 * and, separately, those made while VOX reports a session. reloadAfterError is registered by
 * selector name, and both page classes are implemented so the navigator can create them by name.
 */
#include "TripControllerTestSupport.h"

#include <functional>

#include "Libraries/QDSDK/Classes/VOX.h"

namespace {

// Stands in for the account part's login gate, under its name.
class QDXUserAuthorizer : public NSObject {
    QD_CLASS(QDXUserAuthorizer, NSObject)
public:
    // Only counts the request; the completion is not called, and only the counters are read by the
    // tests.
    static void authorizeWithCompletion(std::function<void(bool)>) {
        ++TripTestLoginGate::calls();
        // The real gate shows nothing to a user it believes logged in.
        if (VOX::isLoggedIn()) ++TripTestLoginGate::callsWhileLoggedIn();
    }
};

}  // namespace

// Registering the static method as a class selector means code that finds the gate by name and
// sends authorizeWithCompletion: lands in this counter.
QD_REGISTER_CLASS(QDXUserAuthorizer, b) {
    b.classSelector("authorizeWithCompletion:", &QDXUserAuthorizer::authorizeWithCompletion);
}

// Registering reloadAfterError by name lets a string selector, such as the one handed to the
// network error view, call it on the screen.
QD_REGISTER_CLASS(TripLoggingScreen, b) { b.selector("reloadAfterError", &TripLoggingScreen::reloadAfterError); }
QD_IMPLEMENT_CLASS(TripTestPageA)
QD_IMPLEMENT_CLASS(TripTestPageB)

std::vector<std::string>& TripCallLog::entries() {
    // Built on first use, shared by every screen in the process, and emptied only through take().
    static std::vector<std::string> list;
    return list;
}

std::vector<std::string> TripCallLog::take() {
    std::vector<std::string> taken;
    // The swap moves all entries out in one step and leaves the shared list empty, so each take()
    // returns only what was logged since the previous one.
    taken.swap(entries());
    return taken;
}

int& TripTestLoginGate::calls() {
    static int count = 0;
    return count;
}

int& TripTestLoginGate::callsWhileLoggedIn() {
    static int count = 0;
    return count;
}

void TripLoggingScreen::viewWillAppear(bool animated) {
    log("will-appear");
    // Both keys are read before the base call, so the recorded values are what the metadata held
    // on entry to will-appear.
    enterSeen = getMetadataWithKey("enter");
    backSeen = getMetadataWithKey("back");
    QDTripViewController::viewWillAppear(animated);
}

void TripLoggingScreen::viewDidAppear(bool animated) {
    log("did-appear");
    QDTripViewController::viewDidAppear(animated);
}

void TripLoggingScreen::viewWillDisappear(bool animated) {
    log("will-disappear");
    QDTripViewController::viewWillDisappear(animated);
}

void TripLoggingScreen::viewDidDisappear(bool animated) {
    log("did-disappear");
    QDTripViewController::viewDidDisappear(animated);
}

void TripLoggingScreen::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) {
    log("will-rotate");
    QDTripViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
}

void TripLoggingScreen::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    log("did-rotate");
    QDTripViewController::didRotateFromInterfaceOrientation(fromOrientation);
}

void TripLoggingScreen::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                         double duration) {
    log("will-animate");
    QDTripViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}

void TripLoggingScreen::updateLayout(UIInterfaceOrientation orientation) {
    // The orientation is logged as its integer value, giving entries such as "P layout 4" in the
    // rotation test.
    log("layout " + std::to_string(int(orientation)));
    QDTripViewController::updateLayout(orientation);
}
