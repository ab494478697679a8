// What the payment kit's host does for it. The kit builds its screens and hands
// each one over with a screen type; it names the screens to take away with a
// dismissal type; and it reports the outcome of a payment or a confirmation of
// receipt once per result dialog. Every call comes on the main thread.
//
// Screen types: 0 the cashier, pushed as a step of the host's navigation after
// any open voz panel has closed; 1 a voz panel, a modal panel embedded over the
// main screen (identity check, SMS code, card check); 2 a bottom sheet slid in
// over the main screen (tip and result dialogs, discount detail).
//
// Dismissal types: 0 the bottom sheet, then the voz panel, then the cashier (the
// whole payment); 1 the bottom sheet; 2 the bottom sheet, then the cashier; 3 the
// voz panel; 4 the voz panel, then the cashier; 5 the cashier; 6 the voz panel,
// then the bottom sheet (back to the cashier). The kit sends 0, 1, 3 and 6.
//
// Result statuses: 0 paid (every order) or receipt confirmed; 1 the payment or
// the confirmation failed; 2 some orders paid, some still waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Libraries/SPForQuenda/Service/SPOrder.h"

class UIViewController;

class SPForQuendaLibDelegate {
public:
    virtual ~SPForQuendaLibDelegate() = default;

    // Present the screen. The kit keeps no reference to it: the host keeps it alive
    // while it shows it.
    virtual void viewControllerWithOrderViewControllerAndviewControllerType(
        const SPOrderList& orders, const std::shared_ptr<UIViewController>& controller, int32_t type) = 0;
    // Take kit screens off the display.
    virtual void destoryViewControllerWithType(int32_t type) = 0;
    // The outcome of the payment or confirmation.
    virtual void paymentReslutStatusType(int32_t status) = 0;

    // What became of the login handed over with the orders, asked when the service refused to
    // start the kit's session ("force_exit"): it had lapsed and is renewed (the new token is
    // handed on, and the kit starts once more with it), it had lapsed and is gone (the host has
    // told the person and asks for the login: the kit closes without a word), or it stands (the
    // refusal is the kit's to show). Without an answer the login stands.
    enum class LoginCheck { Renewed, Lapsed, Stands };
    using LoginCheckHandler = std::function<void(LoginCheck, const std::string& token)>;
    virtual void checkLoginAfterRefusal(LoginCheckHandler done) { done(LoginCheck::Stands, std::string()); }
};
