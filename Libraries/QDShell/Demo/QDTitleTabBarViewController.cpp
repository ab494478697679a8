/*
 * Uses the shared application frame view as this screen's view, painted red, when loadView runs.
 */
#include "QDTitleTabBarViewController.h"

#include "Libraries/QDShell/Demo/DemoApplicationFrameView.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDTitleTabBarViewController)

void QDTitleTabBarViewController::loadView() {
    auto root = demoApplicationFrameView();
    root->setBackgroundColor(UIColor::redColor());
    setView(root);
}
