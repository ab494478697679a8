// What the passenger page tests share: one virtual clock for the whole program (the
// action framework's threads start once and keep it), the flight host pinned to a
// loopback server of the test's own playing the flight API, a logged-in user, the login
// gate registered as "QDXUserAuthorizer" counting its calls, and the fill-order screen's
// stand-in, which records what it finds under "back".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Libraries/QDTrip/Common/Controller/QDTripStepNavigationController.h"
#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

struct FlightPageLoginGate {
    static int& calls();
};

// The screen below the passenger steps; keeps the "back" it found at each appearance.
class FlightPageOrderScreen : public QDTripViewController {
    QD_CLASS(FlightPageOrderScreen, QDTripViewController)
public:
    Value backSeen;
    void viewWillAppear(bool animated) override;
};

class FlightPageTest : public QDUITest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The answer to a path below "/api/ticket/".
    void reply(const std::string& path, TestHTTPResponse response);
    void replyJSON(const std::string& path, const std::string& json) { reply(path, TestHTTPResponse::json(json)); }
    size_t requestsTo(const std::string& path) const;

    // Runs the main run loop until the condition holds (a few real seconds at most).
    static bool pumpUntil(const std::function<bool()>& condition);

    // The order screen as the root of a step navigation in the window, with the screen
    // pushed over it with the data as "enter".
    void showStep(const std::shared_ptr<QDTripViewController>& screen, const Value& enter);

    // The alert shown last ("" texts without one).
    static std::shared_ptr<UIAlertView> lastAlert();
    static std::string alertText(const std::shared_ptr<UIAlertView>& alert);  // "title / message / button"

private:
    // Declared before the server, so they outlive its threads (a late request is still answered).
    mutable std::mutex mutex_;
    std::map<std::string, TestHTTPResponse> replies_;

protected:
    TemporaryHome home;
    TestHTTPServer server;
    std::shared_ptr<FlightPageOrderScreen> orderScreen;
    std::shared_ptr<QDTripStepNavigationController> steps;
};
