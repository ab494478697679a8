/*
 * Measures how long a bundled HTML page takes to load in a web view. loadView builds a root view
 * of the application frame's size, holding an autoresizing web view that has this screen as its
 * delegate. viewWillAppear stamps start_ and loads pageHTML, and webViewDidFinishLoad stamps end_.
 * viewDidUnload drops the web view and both stamps.
 */
#include "TestH5WebViewController.h"

#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/UIKit/UIScreen.h"

QD_REGISTER_CLASS(TestH5WebViewController, b) {
    b.selector("markAsBegining", &TestH5WebViewController::markAsBegining);
    b.selector("markAsEnding", &TestH5WebViewController::markAsEnding);
}

std::string TestH5WebViewController::pageHTML() {
    auto bundle = NSBundle::mainBundle();
    // Each step may come back empty, and any gap yields an empty page rather than an error.
    auto file = bundle ? bundle->pathForResourceOfType(kPageResource, "html") : std::nullopt;
    auto bytes = file ? NSFileManager::defaultManager()->contentsAtPath(*file) : std::nullopt;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void TestH5WebViewController::loadView() {
    const CGRect frame = UIScreen::mainScreen()->applicationFrame();
    auto root = std::make_shared<UIView>();
    // Only the size of the application frame is used; the origin is zero.
    root->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    setView(root);
    webView_ = std::make_shared<UIWebView>(root->bounds());
    webView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The delegate link is what brings webViewDidFinishLoad, and so end_.
    webView_->setDelegate(std::static_pointer_cast<UIWebViewDelegate>(self<TestH5WebViewController>()));
    root->addSubview(webView_);
}

void TestH5WebViewController::viewDidUnload() {
    UIViewController::viewDidUnload();
    if (webView_) webView_->setDelegate(nullptr);
    webView_.reset();
    start_.reset();
    end_.reset();
}

void TestH5WebViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // start_ is stamped before the load is asked for, so end minus start covers the whole load.
    // Each appearance stamps it again, while end_ keeps the last finish until the next one.
    markAsBegining();
    if (webView_) webView_->loadHTMLStringBaseURL(pageHTML(), "");
}

void TestH5WebViewController::webViewDidFinishLoad(UIWebView*) { markAsEnding(); }

void TestH5WebViewController::markAsBegining() { start_ = NSDateNow(); }

void TestH5WebViewController::markAsEnding() { end_ = NSDateNow(); }
