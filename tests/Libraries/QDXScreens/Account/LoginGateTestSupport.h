// What the login gate and safety-code tests share: a home of their own (user defaults,
// keychain), the main screen as the gate finds it (a root container registered as
// "QDXMainViewController" whose content is the real toolbar container, stored with
// QDXVozContainerHelper and shown in the key window, landscape, no status bar), the real
// login screen logging in against the loopback gateway, the login state of the service
// client, and key taps on the keypads.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Libraries/QDXScreens/Account/QDNumberInputView.h"
#include "Libraries/QDXScreens/Account/QDPassCodeBox.h"
#include "Libraries/QDXScreens/Account/QDXSafetyCodeCheckInputViewController.h"
#include "Libraries/QDXScreens/Account/QDXUserAuthorizer.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "AccountTestSupport.h"

namespace login_gate_test {

// The main screen: the toolbar container fills it; appearance goes on to it.
class QDXMainViewController : public QDContainerViewController {
    QD_CLASS(QDXMainViewController, QDContainerViewController)
public:
    std::shared_ptr<QDToolbarController> toolbar = std::make_shared<QDToolbarController>();
    std::shared_ptr<QDToolbarController> toolbarController() const { return toolbar; }
    size_t countsAsked = 0;  // "refreshMyQuendaWhenActive:" (the trade counts asked again)
    void refreshMyQuendaWhenActive(const std::shared_ptr<NSNotification>&) { ++countsAsked; }
    size_t tradeCountsAsked = 0;  // "askTradeCounts" (the trade counts alone)
    void askTradeCounts() { ++tradeCountsAsked; }

    void viewDidLoad() override {
        QDContainerViewController::viewDidLoad();
        auto content = toolbar->view();
        content->setFrame(view()->bounds());
        content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        view()->insertSubviewAtIndex(content, 0);
        UIViewControllerQDAdditions::addQdChildViewController(*this, toolbar);
    }
    void viewWillAppear(bool animated) override {
        QDContainerViewController::viewWillAppear(animated);
        toolbar->viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override {
        QDContainerViewController::viewDidAppear(animated);
        toolbar->viewDidAppear(animated);
    }
};

// Logs a user in as the service client sees it.
inline void logIn(const std::string& nick = "buyer") {
    VOX::setSession("open-session");
    VOX::setWapSID("gateway-sid");
    VOX::setUserNick(nick);
}

// The keypad key of a digit ('0' is key 10).
inline std::shared_ptr<UIButton> keyForDigit(const QDNumberInputView& keypad, char digit) {
    return keypad.buttons()[digit == '0' ? QDNumberInputView::kZeroKeyIndex : size_t(digit - '1')];
}

// Taps the keys of a text on a keypad in a window: digits, '<' delete, '*' the extra key.
inline void tapKeys(const QDNumberInputView& keypad, const std::string& keys) {
    for (char key : keys) {
        std::shared_ptr<UIButton> button =
            key == '<'   ? keypad.buttons()[QDNumberInputView::kDeleteKeyIndex]
            : key == '*' ? keypad.buttons()[QDNumberInputView::kExtraKeyIndex]
                         : keyForDigit(keypad, key);
        UITouchInjector::tap(button);
    }
}

// The digits the boxes hold, "." for an empty box.
inline std::string boxesText(const QDPassCodeBoxRow& row) {
    std::string text;
    for (const auto& box : row) text += box->hasCode() ? *box->passCode() : ".";
    return text;
}

// The UI fixture in a home of its own (user defaults, keychain), landscape without the
// status bar, the usage tracker's uploads going nowhere.
class SafetyCodeScreenTest : public QDUITest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TemporaryHome> home;
};

class LoginGateTest : public account_test::AccountScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in through the shown login panel: user name and password typed, the login
    // button tapped, the gateway answering with the nick; then the screen's wait and its
    // panel's slide out.
    void logInThroughPanel(const std::string& nick = "buyer");

    // The gate's completion, recording what it is told.
    QDXUserAuthorizer::Completion recorder() {
        return [calls = calls](bool ok) { calls->push_back(ok); };
    }
    std::shared_ptr<QDXSafetyCodeCheckInputViewController> checkPopUp() const {
        return std::dynamic_pointer_cast<QDXSafetyCodeCheckInputViewController>(main->centerPopedModalViewController());
    }
    std::shared_ptr<QDXLoginViewController> loginPanel() const {
        return std::dynamic_pointer_cast<QDXLoginViewController>(main->toolbar->embedModalViewController());
    }
    // The code stored and switched on (or off).
    static void setSafetyCode(const std::optional<std::string>& code, bool enabled) {
        QDPrefsHelper::setSafetyCode(code);
        QDPrefsHelper::setSafetyCodeEnabled(enabled);
    }
    // Asks the full gate for the pop-up and lets it pop in.
    std::shared_ptr<QDXSafetyCodeCheckInputViewController> popUpCheck();

    std::shared_ptr<QDXMainViewController> main;
    std::shared_ptr<std::vector<bool>> calls = std::make_shared<std::vector<bool>>();
};

}  // namespace login_gate_test
