/*
 * Makes the page-kit screen creatable by name through "initWithPageURL:", which builds it and
 * hands the URL to the base class's initializeWithPageURL; the constructor has already set the
 * built-in page resource by then.
 */
#include "DemoLocalCacheViewController.h"

QD_REGISTER_CLASS(DemoLocalCacheViewController, b) {
    b.initializer("initWithPageURL:", &DemoLocalCacheViewController::initWithPageURL);
}

std::shared_ptr<DemoLocalCacheViewController> DemoLocalCacheViewController::initWithPageURL(const std::string& pageURL) {
    auto controller = std::make_shared<DemoLocalCacheViewController>();
    controller->initializeWithPageURL(pageURL);
    return controller;
}
