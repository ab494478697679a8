// What the flight base screen tests share: the UI fixture, a log of the calls the
// screens get, a flight screen that writes to it (and what it found under "enter" and
// "back" in its will-appear step), two page classes the navigator makes by name, and
// the login gate registered as "QDXUserAuthorizer", which counts its calls.
#pragma once

#include <string>
#include <vector>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Support/Network/RequestsEnded.h"

struct TripCallLog {
    static std::vector<std::string>& entries();
    // The entries so far; the log starts again empty.
    static std::vector<std::string> take();
};

struct TripTestLoginGate {
    static int& calls();
    static int& callsWhileLoggedIn();  // of those, the calls made while VOX held a session
};

class TripLoggingScreen : public QDTripViewController {
    QD_CLASS(TripLoggingScreen, QDTripViewController)
public:
    std::string name = "screen";
    Value enterSeen, backSeen;  // at the last will-appear
    int reloads = 0;
    int backgroundHooks = 0, activeHooks = 0;

    TripLoggingScreen() = default;
    explicit TripLoggingScreen(std::string n) : name(std::move(n)) {}

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void updateLayout(UIInterfaceOrientation orientation) override;
    void onApplicationEnterBackground(const std::shared_ptr<NSNotification>&) override { ++backgroundHooks; }
    void onApplicationBecomeActive(const std::shared_ptr<NSNotification>&) override { ++activeHooks; }
    // The error view's reload action (registered by name).
    void reloadAfterError() { ++reloads; }

protected:
    void log(const std::string& what) const { TripCallLog::entries().push_back(name + " " + what); }
};

// Pages the navigator makes by class name; each logs under its class name.
class TripTestPageA : public TripLoggingScreen {
    QD_CLASS(TripTestPageA, TripLoggingScreen)
public:
    TripTestPageA() : TripLoggingScreen("A") {}
};

class TripTestPageB : public TripLoggingScreen {
    QD_CLASS(TripTestPageB, TripLoggingScreen)
public:
    TripTestPageB() : TripLoggingScreen("B") {}
};

class TripControllerTest : public QDUITest {
protected:
    void SetUp() override {
        QDUITest::SetUp();
        TripCallLog::take();
        TripTestLoginGate::calls() = 0;
        TripTestLoginGate::callsWhileLoggedIn() = 0;
        UIAlertView::resetForTesting();
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        UIAlertView::resetForTesting();
        // Application notifications feed the usage tracker, which may have started an
        // upload: let it end before the next test (or the program's exit).
        NSRunLoop::mainRunLoop()->runUntil(test_support::requestsEnded, 10);
        QDUITest::TearDown();
    }
};
