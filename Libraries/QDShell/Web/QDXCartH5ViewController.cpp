/*
 * Opens the configured cart page and, on later appearances, reloads it with fresh cookies and
 * parameters. loadView sets viewAppearFirstTime_ so that the appearance right after the view loads
 * is skipped. viewWillAppear then reloads only while the current address still begins with
 * cartPageAddress.
 */
#include "Libraries/QDShell/Web/QDXCartH5ViewController.h"

#include "Libraries/QDShell/QDAppConfiguration.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDXCartH5ViewController)

QDXCartH5ViewController::QDXCartH5ViewController()
    : QDH5BroswerViewController(NSURL::URLWithString(cartPageAddress())) {}

std::string QDXCartH5ViewController::cartPageAddress() {
    auto substitute = QDPrefsHelper::cartH5SubstituteURL();
    // An empty substitute counts as none, so the built-in address is used.
    return substitute && !substitute->empty() ? *substitute : QDAppConfiguration::defaultCartH5SubstituteURL();
}

void QDXCartH5ViewController::loadView() {
    viewAppearFirstTime_ = true;
    QDH5BroswerViewController::loadView();
    webView()->setBackgroundColor(UIColor::whiteColor());
    hideImageViewsInScrollViews(*webView());
}

void QDXCartH5ViewController::viewWillAppear(bool animated) {
    QDH5BroswerViewController::viewWillAppear(animated);
    if (viewAppearFirstTime_) {
        viewAppearFirstTime_ = false;
        return;
    }
    auto current = URL();
    // The test is a prefix match, so a cart address with extra query parameters still counts as
    // the cart page.
    if (!current || !NSString::hasPrefix(current->absoluteString(), cartPageAddress())) return;
    QDXUtility::cleanCookies();
    openURL(current);
    // Value() sends an empty argument with the selector.
    performOnMainScreen("refreshMyQuendaWhenActive:", Value());
}
