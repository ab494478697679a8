// The cart as a web page: the root of the main screen's cart module while the cart-web
// switch is on. It shows the configured cart page (QDPrefsHelper::cartH5SubstituteURL,
// else the built-in one of QDAppConfiguration).
//
// Coming back to it (every appearance after the first) while it still shows the cart
// page deletes every cookie, opens the page again with fresh parameters and has the main
// screen reload the account counts ("refreshMyQuendaWhenActive:"); after the user has
// gone to another page inside it nothing happens.
#pragma once

#include <string>

#include "Libraries/QDShell/Web/QDH5BroswerViewController.h"

class QDXCartH5ViewController : public QDH5BroswerViewController {
    QD_CLASS(QDXCartH5ViewController, QDH5BroswerViewController)
public:
    // init: the cart page, interception on.
    QDXCartH5ViewController();

    // The cart page in force: the configured substitute, else the built-in page.
    static std::string cartPageAddress();

    bool viewAppearFirstTime() const { return viewAppearFirstTime_; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    bool viewAppearFirstTime_ = false;
};
