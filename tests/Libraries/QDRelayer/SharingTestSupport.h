// The sharer base's tests: test sharer classes (registered, so the offline queue
// finds them by name) and a fixture with a key window over a root controller, the
// fixed-metric text measurer, an online device and a record of the component's
// notifications. At the end of each test, screens and the progress box go away and
// every sharer made through the fixture lets go of itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Platform/Device/Reachability.h"
#include "Platform/UIKit/UIAlertView.h"
#include "RelayerTestSupport.h"
#include "Support/RunLoop/NotificationRecording.h"

class UIWindow;
class UIViewController;
class RLYFormController;

namespace relayer_test {

// What the test sharers' send() does and saw.
struct TestSendScript {
    bool answer = true;       // what send() answers
    bool reportStart = true;  // send() reports its start
    bool finishAtOnce = false;  // send() reports its finish before it returns
    std::vector<std::weak_ptr<RLYSharer>> sends;  // the sharers that sent, in order (not held)
    std::vector<std::shared_ptr<RLYItem>> items;    // a copy of each item as it was sent
    static TestSendScript& shared();
};

// Title "测试", takes links, texts and pictures, logs in with the base login form.
class RLYTestSharer : public RLYSharer {
    QD_CLASS(RLYTestSharer, RLYSharer)
public:
    std::string sharerTitle() const override { return "测试"; }
    bool canShareURL() const override { return true; }
    bool canShareText() const override { return true; }
    bool canShareImage() const override { return true; }
    bool send() override;
    // Accepts every login (the base form saves only when a subclass says so).
    void authorizationFormValidate(std::shared_ptr<RLYFormController> form) override;
};

// May not keep items for later.
class RLYTestOnlineSharer : public RLYTestSharer {
    QD_CLASS(RLYTestOnlineSharer, RLYTestSharer)
public:
    bool canShareOffline() const override { return false; }
};

class SharingTest : public RelayerTest, protected NotificationRecording {
protected:
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<NSObject> observer;
    std::vector<std::weak_ptr<RLYSharer>> made;

    void SetUp() override;
    void TearDown() override;

    // Moves virtual time and runs what fell due.
    void advance(double seconds);
    // A new sharer of the class, let go of at the end of the test.
    std::shared_ptr<RLYSharer> sharer(Class cls = RLYTestSharer::staticClass());
    std::shared_ptr<RLYSharer> track(std::shared_ptr<RLYSharer> sharer);
    // Stores a login for the sharer id (authorised by the base rule).
    static void authorize(const std::string& sharerId = "RLYTestSharer");
    static void setOnline(bool online) { Reachability::setSimulatedStatus(online ? ReachableViaWiFi : NotReachable); }
    // The newest alert as "title / message / buttons", or "" when none was shown.
    static std::string lastAlert();
    // The controller on show, the form in it (direct or wrapped), after presentations settle.
    std::shared_ptr<RLYFormController> shownForm();
    // The box's texts: "<centre>|<sub>", "" when there is no box.
    static std::string boxText();
};

}  // namespace relayer_test
