/*
 * Shows a bundled HTML resource, chosen by name, in a web view, using the bundle's resource folder
 * as the base URL so that relative references in the page resolve there.
 */
#include "QDXLegalViewController.h"

#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWebView.h"

QD_REGISTER_CLASS(QDXLegalViewController, b) {
    b.initializer("initWithName:title:", &QDXLegalViewController::initWithNameTitle);
    b.readonlyProperty("name", &QDXLegalViewController::name);
}

std::shared_ptr<QDXLegalViewController> QDXLegalViewController::initWithNameTitle(const std::string& name,
                                                                                const std::string& title) {
    auto page = std::make_shared<QDXLegalViewController>();
    page->name_ = name;
    page->setTitle(title);
    return page;
}

std::string QDXLegalViewController::resourceBaseURL() {
    auto bundle = NSBundle::mainBundle();
    return "file://" + (bundle ? bundle->resourcePath() : std::string()) + "/";
}

void QDXLegalViewController::loadView() {
    UIViewController::loadView();
    auto root = view();
    // The web view fills the root and resizes with it.
    webView_ = std::make_shared<UIWebView>(root->bounds());
    webView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(webView_);
    std::string html;
    auto bundle = NSBundle::mainBundle();
    // A missing bundle, a missing resource or an unreadable file each leaves html empty, so the
    // web view loads a blank page instead of failing.
    if (auto file = bundle ? bundle->pathForResourceOfType(name_, "html") : std::nullopt)
        if (auto bytes = NSFileManager::defaultManager()->contentsAtPath(*file)) html.assign(bytes->begin(), bytes->end());
    webView_->loadHTMLStringBaseURL(html, resourceBaseURL());
}
