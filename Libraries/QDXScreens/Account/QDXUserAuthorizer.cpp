/*
 * Implements the gate's class methods. authorizeWithCompletion picks one of three paths (login
 * panel, safety-code pop-up, or an immediate completion) from the login state, the safety-code
 * preference and a process-wide passed flag. The login and safety-code paths both set that flag
 * before calling the completion. clearQDSession resets the stored session and empties the shared
 * cookie store.
 */
#include "Libraries/QDXScreens/Account/QDXUserAuthorizer.h"

#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDXScreens/Account/QDXSafetyCodeCheckInputViewController.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/UIKit/UIViewController.h"

// Registers the three class selectors so callers without this header can reach them by name.
QD_REGISTER_CLASS(QDXUserAuthorizer, b) {
    b.classSelector("authorizeWithCompletion:", &QDXUserAuthorizer::authorizeWithCompletion);
    b.classSelector("authorizeBySessionWithCompletion:", &QDXUserAuthorizer::authorizeBySessionWithCompletion);
    b.classSelector("clearQDSession", &QDXUserAuthorizer::clearQDSession);
}

namespace {

// A function-local static gives one flag per process; only resetPassedForTesting turns it back
// off.
bool& userAuthorizerPassedFlag() {
    static bool passed = false;
    return passed;
}

}  // namespace

bool QDXUserAuthorizer::passed() { return userAuthorizerPassedFlag(); }

void QDXUserAuthorizer::resetPassedForTesting() { userAuthorizerPassedFlag() = false; }

void QDXUserAuthorizer::authorizeWithCompletion(Completion completion) {
    // A logged-out user gets the login panel even when the safety code is on; a gated login sets
    // the passed flag, so no code is asked afterwards.
    if (!VOX::isLoggedIn()) {
        authorizeBySessionWithCompletion(std::move(completion));
    } else if (QDPrefsHelper::safetyCodeEnabled() && !userAuthorizerPassedFlag()) {
        authorizeBySafetyCodeWithCompletion(std::move(completion));
    } else if (completion) {
        completion(true);
    }
}

void QDXUserAuthorizer::authorizeBySessionWithCompletion(Completion completion) {
    if (VOX::isLoggedIn()) {
        if (completion) completion(true);
        return;
    }
    // Without the toolbar container nothing is shown and the completion is dropped.
    auto toolbar = QDXVozContainerHelper::toolbarController();
    if (!toolbar) return;
    auto loginFinished = NSBlock::blockWithFunction([completion = std::move(completion)](bool loggedIn) {
        // A cancelled or failed login never reaches the completion.
        if (!loggedIn) return;
        userAuthorizerPassedFlag() = true;
        if (completion) completion(true);
    });
    Value args[] = {Value(loginFinished)};
    // The login screen is made by name with the block as its initializer's argument; if that fails
    // or is no view controller, nothing is presented.
    auto login = std::dynamic_pointer_cast<UIViewController>(NSObjectCreateByNameWithInitializer(
        kLoginViewControllerClass, kLoginInitializer, args, UIViewController::staticClass()));
    if (!login) return;
    toolbar->presentEmbedModalViewControllerWithHeightAnimated(login, kLoginPanelHeight, true);
}

void QDXUserAuthorizer::authorizeBySafetyCodeWithCompletion(Completion completion) {
    if (!QDPrefsHelper::safetyCodeEnabled()) {
        if (completion) completion(true);
        return;
    }
    auto main = std::dynamic_pointer_cast<QDContainerViewController>(QDXVozContainerHelper::mainViewController());
    if (!main) return;
    auto check = std::make_shared<QDXSafetyCodeCheckInputViewController>();
    // The pop-up's boolean is ignored: the completion always receives true.
    check->setCompletion([completion = std::move(completion)](bool) {
        // Passed before the protected action runs, so that a gated call inside it goes through.
        userAuthorizerPassedFlag() = true;
        if (completion) completion(true);
    });
    main->popCenterModalViewControllerWithSizeAnimatedCompletion(
        check, CGSizeMake(kSafetyCodePopUpWidth, kSafetyCodePopUpHeight), true, nullptr);
}

bool QDXUserAuthorizer::clearQDSession() {
    // The result is read first, and every cookie is deleted whatever it says.
    const bool cleared = QDSession::sharedSession()->clearSession();
    auto store = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    for (const auto& cookie : store->cookies()) store->deleteCookie(cookie);
    return cleared;
}
