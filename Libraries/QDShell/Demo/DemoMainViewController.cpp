/*
 * Wires a two-sided split screen through the URL maps of its two navigators. The constructor
 * routes a catch-all and one fixed address on each side to selectors registered here by name, and
 * viewWillAppear opens both fixed addresses. On the left, the catch-all forwards its URL to the
 * right side and answers nil. On the right, the catch-all builds a web screen by class name.
 */
#include "DemoMainViewController.h"

#include "Libraries/QDShell/Portal/QDXFeaturedCategoriesViewController.h"
#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(DemoMainViewController, b) {
    b.selector("willOpenUrlPath:", &DemoMainViewController::willOpenUrlPath);
    b.selector("featuredCategoriesForURL:", &DemoMainViewController::featuredCategoriesForURL);
    b.selector("homeForURL:", &DemoMainViewController::homeForURL);
    b.selector("webControllerForURL:", &DemoMainViewController::webControllerForURL);
}

DemoMainViewController::DemoMainViewController() {
    leftNavigator().urlMap().fromURLToTargetSelector(URLMap::kEveryURL, this, "willOpenUrlPath:");
    leftNavigator().urlMap().fromURLToTargetSelector(kFeaturedCategoriesURL, this, "featuredCategoriesForURL:");
    rightNavigator().urlMap().fromURLToTargetSelector(URLMap::kEveryURL, this, "webControllerForURL:");
    rightNavigator().urlMap().fromURLToTargetSelector(kHomeURL, this, "homeForURL:");
}

void DemoMainViewController::viewWillAppear(bool animated) {
    SplitViewController::viewWillAppear(animated);
    // Both sides are reopened on every appearance, not only the first.
    leftNavigator().openURL(kFeaturedCategoriesURL);
    rightNavigator().openURL(kHomeURL);
}

std::shared_ptr<UIViewController> DemoMainViewController::willOpenUrlPath(const std::string& url) {
    rightNavigator().openURL(url);
    return nullptr;
}

std::shared_ptr<UIViewController> DemoMainViewController::featuredCategoriesForURL(const std::string&) {
    // The configured host base is joined as is to a path that already begins with a slash.
    return QDXFeaturedCategoriesViewController::initWithPageURL(Configuration::stringForKeyPath("hosts.mainWebBaseURL") +
                                                                kFeaturedCategoriesPath);
}

std::shared_ptr<UIViewController> DemoMainViewController::homeForURL(const std::string&) {
    return std::make_shared<UIViewController>();
}

std::shared_ptr<UIViewController> DemoMainViewController::webControllerForURL(const std::string& url) {
    Value args[] = {Value(url)};
    // Created by class name with "initWithURL:" and the URL as its only argument; the answer is
    // nil when the object cannot be made or is not a UIViewController.
    return std::dynamic_pointer_cast<UIViewController>(NSObjectCreateByNameWithInitializer(
        "QDWebBroswerViewController", "initWithURL:", args, UIViewController::staticClass()));
}
