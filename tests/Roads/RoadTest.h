// What every road shares: the local marketplace started on loopback in a temporary home,
// the whole application launched in-process as the runner launches it (headless, landscape,
// virtual clock), and the means to walk it as a user would:
//
//   step("log-in", [&] {                    // one numbered picture per step, named after it
//       ASSERT_TRUE(tap("登    录"));        // a control found by its visible title
//       ASSERT_TRUE(waitForText("我的信息")); // virtual time moves until the text shows
//   });
//
// A failure inside a step names it; a fatal one ends the road there (walk() stops), and the
// pictures up to it stay, on the contact sheet too (written in TearDown).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Filmstrip.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Support/RunLoop/WaitUntil.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"

class AppDelegate;
class QDStepNavigationController;
class QDXMainViewController;

namespace road_test {

class RoadTest : public ::testing::Test {
protected:
    // The demo buyer of the marketplace's catalogue.
    static constexpr const char* kBuyer = "demo";
    static constexpr const char* kBuyerPassword = "demo1234";
    // How much virtual time a wait gives a text to show, and the steps it moves in.
    static constexpr double kWaitSeconds = 15, kWaitStep = 0.05;
    // How long a step lets its animations run before its picture.
    static constexpr double kSettleSeconds = 0.6;

    void SetUp() override;
    void TearDown() override;
    // A road's own settings of the marketplace, before it starts (the damage mode).
    virtual void adjustMarketplaceOptions(LocalMarketplace::Options&) {}

    // The road's name: the folder of its pictures. Set before the first step.
    void setRoad(const std::string& road);
    // Runs one step, then takes its picture. Answers false once a step failed fatally (the road ends).
    bool step(const std::string& name, const std::function<void()>& body);

    // ----- what the user sees
    // The visible view showing the text: a label's text, a button's title, a field's text or
    // placeholder; the frontmost one (windows front to back, subviews last first).
    std::shared_ptr<UIView> findText(const std::string& text) const;
    bool showsText(const std::string& text) const { return findText(text) != nullptr; }
    // Runs the application until the condition holds, letting the network answer in real time
    // and moving virtual time in small steps (no faster than real time passes, and not while an
    // HTTP answer is on its way) up to `seconds`; fails after test_support::kWaitRealSeconds
    // and the hold's 20 s of real time beyond that, naming `what`.
    ::testing::AssertionResult waitUntil(const std::function<bool()>& condition, double seconds = kWaitSeconds,
                                         const std::string& what = "the road's condition");
    ::testing::AssertionResult waitForText(const std::string& text, double seconds = kWaitSeconds) {
        return waitUntil([&] { return showsText(text); }, seconds, "the text \"" + text + "\" shown");
    }
    // The image button drawn above a caption (a confirmation panel's ✓ over "确定").
    std::shared_ptr<UIView> buttonAboveCaption(const std::string& caption) const;
    // Taps the view showing the text (through the touch injector), once the application takes
    // touches again (a slide under way ignores them); false when none shows.
    bool tap(const std::string& text);
    bool tapView(const std::shared_ptr<UIView>& view);
    // The stepper's button on the side of its number field showing the number (its +/- carry no
    // title): right for more, left for fewer.
    std::shared_ptr<UIView> stepperButton(const std::string& number, bool more) const;
    // On an item's page while nobody is logged in: taps the add-to-cart action and waits for the
    // login screen it asks for first. Use inside a step (it asserts).
    void tapAddToCartAndMeetTheLogin();
    // Taps the field (showing the text or placeholder) and types into it with the keyboard.
    bool typeInto(const std::string& fieldTextOrPlaceholder, const std::string& typed);
    // Runs a call that blocks the main thread on threads sleeping on the virtual clock
    // (the messaging client's log-out), moving the clock for them meanwhile.
    void whileClockRuns(const std::function<void()>& call);

    // ----- the application
    // The system ends the application: terminated, its screens and delegate gone.
    void quitApplication();
    // A restart (RoadRelaunch.cpp): the application quits and is launched again in this process
    // on the same home, where what it saved stays and nothing it held in memory does, against
    // the same marketplace.
    void relaunch();
    std::shared_ptr<AppDelegate> delegate() const;
    std::shared_ptr<QDXMainViewController> mainScreen() const;
    // The screen on top of the portal's stack.
    std::shared_ptr<UIViewController> portalTop() const;
    // The first screen of the kind in the screen, among its children or what it presents.
    template <class Screen>
    static std::shared_ptr<Screen> screenIn(const std::shared_ptr<UIViewController>& screen) {
        if (!screen) return nullptr;
        if (auto found = std::dynamic_pointer_cast<Screen>(screen)) return found;
        for (const auto& child : screen->childViewControllers())
            if (auto found = screenIn<Screen>(child)) return found;
        if (auto presented = screen->presentedViewController(); presented && presented != screen)
            return screenIn<Screen>(presented);
        return nullptr;
    }
    // The same from the main screen down.
    template <class Screen>
    std::shared_ptr<Screen> onMainScreen() const {
        return screenIn<Screen>(std::static_pointer_cast<UIViewController>(mainScreen()));
    }
    // Taps the main toolbar's entry at the index (its icons carry no title).
    bool tapToolbarEntry(int32_t index);
    // On My information: taps 注销, answers its question with 确定 and waits until the user is logged out.
    void logOutOnMyInformation();
    // The way the cashier's page tells: a right swipe on it goes back a step on its step navigation;
    // the payment ends and no web page is shown any more (`after` names where the road is then).
    void swipeBackFromTheCashier(const std::shared_ptr<QDStepNavigationController>& steps, const char* after);
    // Two steps: the toolbar entry at the index asks the login gate, and the demo buyer (or the
    // user named) logs in on the login screen. Answers false once the road has ended.
    bool logInFromToolbar(int32_t index, const std::string& user = kBuyer, const std::string& password = kBuyerPassword);
    // The step "start-up": the system makes the launched application active; the portal from the
    // marketplace shows.
    bool startUp();
    // The step "close-notice": the marketplace's notice strip (it covers the top of the screens
    // below the toolbar) closed by its button.
    bool closeNotice();
    // The step "search": the keyword typed into the toolbar's search field and sent; waits for
    // the text among the results and closes the first search's one-time guide if it shows.
    bool searchFor(const std::string& keyword, const std::string& resultText);
    // On the login screen the gate showed: the demo buyer's (or the named user's) name and
    // password typed, the button tapped; waits until the login is in and the screen gone, and
    // checks the login call went signed with the password enciphered. Use inside a step (it asserts).
    void logInOnLoginScreen(const std::string& user = kBuyer, const std::string& password = kBuyerPassword);
    static constexpr const char* kLoginButtonTitle = "登    录";
    // Inside a step: the item of that title opened from the list on screen, 立即购买 meets the login
    // gate, the demo buyer logs in, and the buy panel's confirm opens the order form.
    void buyNowLoggingInToTheOrderForm(const std::string& title);
    // The add-to-cart SKU panel's confirm button and the words it answers an added line with.
    static constexpr const char* kSkuPanelConfirm = "确   定";
    static constexpr const char* kSkuPanelAdded = "加入购物车成功";

    // ----- what the marketplace received
    // The calls of a method, in order, with their parameters (query and form): the gateway's
    // ("api" of the envelope) and the open platform's ("method").
    std::vector<std::map<std::string, std::string>> gatewayCalls(const std::string& method) const {
        return callsTo(LocalMarketplace::Host::Gateway, "api", method);
    }
    std::vector<std::map<std::string, std::string>> openPlatformCalls(const std::string& method) const {
        return callsTo(LocalMarketplace::Host::OpenPlatform, "method", method);
    }
    std::vector<std::map<std::string, std::string>> callsTo(LocalMarketplace::Host host, const std::string& key,
                                                           const std::string& method) const;
    std::vector<TestHTTPRequest> requestsTo(LocalMarketplace::Host host) const { return market->requestsTo(host); }

    // Payments go to the web cashier (the marketplace's secure-pay switch off) rather than the
    // payment kit; a road that pays there sets it in its constructor.
    bool paysAtWebCashier = false;

    TemporaryHome home;
    std::unique_ptr<LocalMarketplace> market;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main = NSRunLoop::mainRunLoop();
    std::unique_ptr<Filmstrip> film;

private:
    double startedAt_ = 0;  // the virtual time the road began at
    std::map<int, struct sigaction> savedSignals_;
};

}  // namespace road_test
