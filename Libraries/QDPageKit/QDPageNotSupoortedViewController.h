// A screen that only asks for a newer version of the app (reached by class name from a
// "controller" URL): an error view with "版本太低" whose button "下载新版" opens the app
// update URL.
#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

class QDErrorView;

class QDPageNotSupoortedViewController : public UIViewController {
    QD_CLASS(QDPageNotSupoortedViewController, UIViewController)
public:
    QDPageNotSupoortedViewController() = default;

    const std::shared_ptr<QDErrorView>& errorView() const { return errorView_; }
    void loadView() override;
    void goToUpdateApp();

private:
    std::shared_ptr<QDErrorView> errorView_;
};
