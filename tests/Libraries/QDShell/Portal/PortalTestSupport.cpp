#include "PortalTestSupport.h"

QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.selector("toolbarController", &QDXMainViewController::toolbarController);
    b.selector("portalViewController", &QDXMainViewController::portalViewController);
    b.selector("showChargeControllerWithChargeType:", &QDXMainViewController::showChargeControllerWithChargeType);
}

void QDXMainViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Sized to the bounds before it is added, so the toolbar fills the main screen.
    toolbar->view()->setFrame(view()->bounds());
    view()->addSubview(toolbar->view());
}

QD_PROPERTIES(PortalTestScreen, name)
