// What the order form and order list tests share, over the passenger page tests' loopback
// flight API: the main screen as the order screens reach it by name (a stand-in registered
// as "QDXMainViewController" with a real portal navigation stack in the key window and the
// parked "tripTradeController"), a screen opened as the root of a flight step navigation
// pushed on the portal stack, and the shared HUD's state.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "FlightPageTestSupport.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"

class FlightOrderMainScreen : public UIViewController {
    QD_CLASS(FlightOrderMainScreen, UIViewController)
public:
    std::shared_ptr<QDNavigationController> portal;
    std::shared_ptr<QDStepNavigationController> trips;
    int tripSettings = 0;

    std::shared_ptr<QDNavigationController> portalNavigationController() const { return portal; }
    std::shared_ptr<QDStepNavigationController> tripTradeController() const { return trips; }
    void setTripTradeController(const std::shared_ptr<QDStepNavigationController>& steps) {
        trips = steps;
        ++tripSettings;
    }
};

// A new main screen registered under the main screen's class name, as the flight screens find it.
std::shared_ptr<FlightOrderMainScreen> makeFlightOrderMainScreen();

class FlightOrderTest : public FlightPageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen with the data as "enter" (nil: none) as the root of a new step navigation
    // pushed on the portal stack with style 5.
    void openOnPortal(const std::shared_ptr<QDTripViewController>& screen, const Value& enter);
    // Runs the main run loop, moving the virtual clock on in steps of 0.1 s, until the
    // condition holds (a few real seconds at most): for replies followed by animations.
    bool waitFor(const std::function<bool()>& condition);
    // Lets animations and delayed calls of the next seconds run.
    void settle(double seconds = 1);
    // The controller on top of the portal stack.
    std::shared_ptr<UIViewController> portalTop() const;
    // The shared HUD's text while it shows, else "".
    static std::string shownHUDText();
    // The alerts shown so far, each "title / message / button".
    static std::vector<std::string> alertTexts();

    std::shared_ptr<FlightOrderMainScreen> main;
    std::shared_ptr<QDTripStepNavigationController> orderSteps;
};
