/*
 * Exposes the back action and the previous-screen link by name, and hands going back to the shared
 * search-column helper.
 */
#include "QDXShopListIconViewController.h"

#include "QDXSearchIconColumnSupport.h"

QD_REGISTER_CLASS(QDXShopListIconViewController, b) {
    b.property("preContentViewController", &QDXShopListIconViewController::preContentViewController,
               &QDXShopListIconViewController::setPreContentViewController);
    b.selector("backButtonClicked:", &QDXShopListIconViewController::backButtonClicked);
}

void QDXShopListIconViewController::backButtonClicked(const std::shared_ptr<NSObject>&) {
    // This is null once that screen has been released, since the link is weak.
    QDXSearchIconColumnSupport::goBack(*this, preContentViewController());
}
