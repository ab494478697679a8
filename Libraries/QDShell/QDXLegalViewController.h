// A page of the about screen showing an HTML resource of the application (by name,
// type "html", read as UTF-8) with the resource folder as base URL; a missing resource
// gives an empty page.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

class UIWebView;

class QDXLegalViewController : public UIViewController {
    QD_CLASS(QDXLegalViewController, UIViewController)
public:
    QDXLegalViewController() = default;
    static std::shared_ptr<QDXLegalViewController> initWithNameTitle(const std::string& name, const std::string& title);

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

    const std::string& name() const { return name_; }
    const std::shared_ptr<UIWebView>& webView() const { return webView_; }
    // "file://" followed by the resource folder and "/".
    static std::string resourceBaseURL();

private:
    std::string name_;
    std::shared_ptr<UIWebView> webView_;
};
