/*
 * Builds a one-page web screen: the registered "initWithURL:" initializer stores the address,
 * loadView lays a resizing web view over a full-screen root and loads the address only when it is
 * http or https, and viewDidUnload stops and releases the web view.
 */
#include "Platform/TableFramework/Controllers/WebController.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWebView.h"

QD_REGISTER_CLASS(WebController, b) { b.initializer("initWithURL:", &WebController::initWithURL); }

std::shared_ptr<WebController> WebController::initWithURL(std::string url) {
    auto controller = std::make_shared<WebController>();
    controller->url_ = std::move(url);
    return controller;
}

bool WebController::isLoadableURL(const std::string& url) {
    auto parsed = NSURL::URLWithString(url);
    if (!parsed) return false;
    const std::string scheme = NSString::lowercaseString(parsed->scheme());
    return scheme == "http" || scheme == "https";
}

void WebController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->applicationFrame());
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    webView_ = std::make_shared<UIWebView>(root->bounds());
    webView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(webView_);
    setView(root);
    if (isLoadableURL(url_)) webView_->loadRequest(UIWebViewRequest(url_));
}

void WebController::viewDidUnload() {
    // Stops any load before the view is let go; the next loadView makes a new web view and loads
    // the address again.
    if (webView_) webView_->stopLoading();
    webView_.reset();
    UIViewController::viewDidUnload();
}
