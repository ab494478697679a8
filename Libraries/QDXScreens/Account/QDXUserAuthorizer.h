// The login gate every protected action passes: the caller hands it a completion, which
// the gate calls with YES once the user may go on, and never when the user cancels or
// fails (the protected action goes inside the completion). Class methods only.
//
//   QDXUserAuthorizer::authorizeWithCompletion([weak](bool) { if (auto self = weak.lock()) self->buyNow(); });
//
// Parts that must not depend on this library reach it by name: the class
// "QDXUserAuthorizer" registers exactly "authorizeWithCompletion:",
// "authorizeBySessionWithCompletion:" (each taking a block of one boolean) and
// "clearQDSession".
//
// - Full gate: logged out → the login panel; logged in with the safety code on and not
//   yet passed in this run → the safety-code pop-up; otherwise completion(YES) at once,
//   before the call returns.
// - The passed flag is set by a correct safety code and by a login through the gate,
//   and is never cleared for the rest of the process (logout, another login and the
//   lock-out keep it): every new session needs a password login, which counts as
//   passing.
// - The login panel is the login screen "QDXLoginViewController", made by name with
//   "initWithLoginCompletion:" (the gate uses no header of it) and embedded 188
//   points high in the main screen's toolbar container. The container shows one panel
//   at a time: a call while one is up presents nothing and never completes. Without the
//   main screen (or the login screen's class) nothing is shown either.
// - The pop-up (QDXSafetyCodeCheckInputViewController) is centred on the main screen,
//   368 x 463, over its black backdrop; the backdrop and "取消" close it without a call.
//
// Main thread only.
#pragma once

#include <functional>

#include "Platform/Runtime/NSObject.h"

class QDXUserAuthorizer : public NSObject {
    QD_CLASS(QDXUserAuthorizer, NSObject)
public:
    using Completion = std::function<void(bool)>;

    static constexpr const char* kLoginViewControllerClass = "QDXLoginViewController";
    static constexpr const char* kLoginInitializer = "initWithLoginCompletion:";
    static constexpr double kLoginPanelHeight = 188.0;
    static constexpr double kSafetyCodePopUpWidth = 368.0, kSafetyCodePopUpHeight = 463.0;

    QDXUserAuthorizer() = delete;

    static void authorizeWithCompletion(Completion completion);
    // Login only: completion(YES) at once while logged in, else the login panel.
    static void authorizeBySessionWithCompletion(Completion completion);
    // Safety code only (the passed flag is not looked at): completion(YES) at once while
    // the code is off, else the pop-up.
    static void authorizeBySafetyCodeWithCompletion(Completion completion);
    // Forgets the stored login session, then deletes every cookie of the shared store. NO when
    // the keychain still holds the stored login (its file could not be changed).
    static bool clearQDSession();

    static bool passed();
    static void resetPassedForTesting();
};
