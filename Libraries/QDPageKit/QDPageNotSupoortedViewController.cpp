/*
 * Builds its view in code: a full-screen, resizable light-grey root holding an error view that
 * fills it. The error view's button calls goToUpdateApp through the registered selector.
 */
#include "Libraries/QDPageKit/QDPageNotSupoortedViewController.h"

#include "Libraries/QDPageKit/QDPageViewController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"

// Registered by name because the error view is handed this controller and a selector string, not a
// function.
QD_REGISTER_CLASS(QDPageNotSupoortedViewController, b) {
    b.selector("goToUpdateApp", &QDPageNotSupoortedViewController::goToUpdateApp);
}

void QDPageNotSupoortedViewController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->applicationFrame());
    root->setBackgroundColor(UIColor::colorWithWhiteAlpha(238.0 / 255.0, 1));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    errorView_ = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
        URLImageResponse::cachedImageForURL("bundle://page_not_supported_sign.png"), "版本太低",
        "页面无法显示，请到App Store下载新版。", "下载新版", this, "goToUpdateApp");
    errorView_->setFrame(root->bounds());
    errorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(errorView_);
    setView(root);
}

void QDPageNotSupoortedViewController::goToUpdateApp() { QDPageViewController::openAppUpdateURL(); }
