/*
 * Builds the group-buying stack lazily: extraController wraps swarmViewController, which is made
 * by class name from type_, and the stack gets the container as its root either in initWithType or
 * in loadView. The stack is the container's delegate and, whenever a panel is about to close,
 * passes the stored user city to the list screen by selector.
 */
#include "QDXSwarmNavViewController.h"

#include "QDLocationUtility.h"

QD_REGISTER_CLASS(QDXSwarmNavViewController, b) {
    b.initializer("init", &QDXSwarmNavViewController::init);
    b.initializer("initWithType:", &QDXSwarmNavViewController::initWithType);
    b.property("type", &QDXSwarmNavViewController::type, &QDXSwarmNavViewController::setType);
}

// Goes through initWithType with kDefaultType, so a plain init and an explicit "100" give the same
// list screen.
std::shared_ptr<QDXSwarmNavViewController> QDXSwarmNavViewController::init() { return initWithType(kDefaultType); }

std::shared_ptr<QDXSwarmNavViewController> QDXSwarmNavViewController::initWithType(std::optional<std::string> type) {
    auto navigation = std::make_shared<QDXSwarmNavViewController>();
    // The kind is known before the container is made, so its list screen is made once,
    // for this kind.
    navigation->type_ = std::move(type);
    navigation->setUpWithRootViewController(navigation->extraController());
    return navigation;
}

void QDXSwarmNavViewController::setType(std::optional<std::string> type) {
    type_ = std::move(type);
    // Dropping the cached screen makes swarmViewController build a new one for the new kind; if
    // the class is missing, the container is handed nullptr as its main screen.
    swarmViewController_.reset();
    extraController()->setMainViewController(swarmViewController());
}

std::shared_ptr<UIViewController> QDXSwarmNavViewController::swarmViewController() {
    if (swarmViewController_) return swarmViewController_;
    Class list = NSClassFromString(kListScreenClassName);
    // Returns nullptr without caching when the class is not registered or is not a view
    // controller, so every later call tries again.
    if (!list || !list->isSubclassOfClass(UIViewController::staticClass())) return nullptr;
    std::shared_ptr<NSObject> made;
    if (type_) {
        Value args[] = {Value(*type_)};
        // A kind goes to initWithType: as its only argument.
        made = list->createInstanceWithInitializer("initWithType:", args);
    } else {
        // Without a kind, a registered init initializer is preferred; a class without one is made
        // by its plain constructor.
        made = list->initializer("init") ? list->createInstanceWithInitializer("init") : list->createInstance();
    }
    // A made object that is not a UIViewController leaves the cache null.
    swarmViewController_ = std::dynamic_pointer_cast<UIViewController>(made);
    return swarmViewController_;
}

std::shared_ptr<QDExtraViewContainerController> QDXSwarmNavViewController::extraController() {
    if (!extraController_) {
        // Making the container makes the list screen first, so type_ has to be set before this
        // runs.
        extraController_ = QDExtraViewContainerController::initWithMainViewController(swarmViewController());
        extraController_->setDelegate(weakSelf<QDXSwarmNavViewController>());
    }
    return extraController_;
}

void QDXSwarmNavViewController::loadView() {
    QDNavigationController::loadView();
    // A stack made by name without an initialiser gets its root now.
    if (viewControllers().empty()) setUpWithRootViewController(extraController());
}

void QDXSwarmNavViewController::extraViewContainerControllerWillDismissViewController(
    QDExtraViewContainerController*, const std::shared_ptr<UIViewController>&) {
    auto list = swarmViewController();
    if (!list) return;
    auto city = QDLocationUtility::userDefaultCity();
    // Without a stored city an empty Value is passed; the list screen is called on every
    // dismissal, whichever panel closes.
    Value args[] = {city ? Value(*city) : Value()};
    list->performSelector(kReloadWithCitySelector, args);
}
