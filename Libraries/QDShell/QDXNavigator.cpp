/*
 * Turns a URL action into one of three results: running a selector that a container class allows
 * for scripts, opening another application, or adding a screen to a container. The container is
 * found from the action's target and the chain of controllers above its source view. Each target
 * lookup builds that chain afresh. One counter, shared by every navigator, limits how deeply
 * actions that stand for other actions are followed, because openURLAction calls itself for them.
 */
#include "Libraries/QDShell/QDXNavigator.h"

#include <vector>

#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDXMainScreenAccess.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDContainer.h"
#include "Libraries/QDUtility/UIView+FindUIViewController.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(QDXNavigator)

namespace {

// A chain longer than this is taken to loop.
constexpr size_t kMaxControllerChain = 256;

using ControllerChain = std::vector<std::shared_ptr<UIViewController>>;

// The source view's controller followed by its super-controllers.
ControllerChain controllerChainForView(const std::shared_ptr<UIView>& view) {
    ControllerChain chain;
    if (!view) return chain;
    // The walk starts at the view's first available controller and follows superController until
    // it reaches null or 256 entries, so a cycle of super-controllers still ends. A null view
    // gives an empty chain, so every lookup based on the chain finds nothing.
    for (auto controller = FindUIViewController::firstAvailableUIViewController(*view);
         controller && chain.size() < kMaxControllerChain; controller = UIViewControllerAdditions::superController(*controller))
        chain.push_back(controller);
    return chain;
}

// The search starts at the source view's own controller and goes outward, so the nearest match
// wins. dynamic_pointer_cast also matches subclasses of T.
template <class T>
std::shared_ptr<T> firstOnChain(const ControllerChain& chain) {
    for (const auto& controller : chain)
        if (auto found = std::dynamic_pointer_cast<T>(controller)) return found;
    return nullptr;
}

// The class is looked up by name at run time. If no class of that name is registered, nothing is
// searched and the result is null. isKindOfClass also accepts subclasses.
std::shared_ptr<UIViewController> firstOfClassNamed(const ControllerChain& chain, const char* className) {
    Class cls = NSClassFromString(className);
    if (!cls) return nullptr;
    for (const auto& controller : chain)
        if (controller->isKindOfClass(cls)) return controller;
    return nullptr;
}

// How deep openURLAction is nested (actions standing for other actions).
int& navigatorNestingDepth() {
    // This counter is a single static, so openURLAction on any navigator, including the one from
    // navigator(), adds to the same depth.
    static int depth = 0;
    return depth;
}

}  // namespace

std::shared_ptr<QDXNavigator> QDXNavigator::navigator() {
    // Created once, on the first call, and kept for the life of the program. It is not the
    // navigator installed with setNavigator.
    static const std::shared_ptr<QDXNavigator> second = std::make_shared<QDXNavigator>();
    return second;
}

bool QDXNavigator::openURLAction(const std::shared_ptr<QDURLAction>& action) {
    // The check comes before the increment. With kMaxNestedURLs = 3, depths 0, 1 and 2 run, and a
    // fourth nested call returns false. A null action returns false without touching the counter.
    if (!action || navigatorNestingDepth() >= NSURLQDXAdditions::kMaxNestedURLs) return false;
    ++navigatorNestingDepth();
    bool opened = openURLActionUnnested(action);
    // Restores the depth once the nested work is done, so separate top-level calls each start
    // again from the same depth.
    --navigatorNestingDepth();
    return opened;
}

bool QDXNavigator::openURLActionUnnested(const std::shared_ptr<QDURLAction>& action) {
    // A script action stops here, whether or not its selector runs, and never reaches the URL
    // handling below.
    if (action->isScriptAction()) return runScriptAction(*action);

    if (action->isLaunchingNavigationAction()) {
        auto launching = action->launchingNavigationURLAction();
        if (!launching) return false;
        // The main screen switches to module 0 before the inner action looks for its "_portal"
        // container. The switch stays in place even if the inner open then returns false.
        if (launching->target() == "_portal") {
            if (auto main = QDXVozContainerHelper::mainViewController()) {
                Value args[] = {Value(0), Value(false)};
                main->performSelector("gotoModulePageWithType:animated:", args);
            }
        }
        // The call goes back through openURLAction, so each level of nesting counts toward the
        // depth limit.
        return openURLAction(launching);
    }

    // An "app" URL ends the action only when something was opened. Otherwise the same URL carries
    // on to the screen lookup below.
    if (handleAppURL(action->URL())) return true;

    auto controller = viewControllerForURL(action->urlPath().value_or(""));
    // The extra information is handed over before wrapping, so the screen itself receives it and
    // the wrapper does not. It is sent only if the chosen receiver answers the selector.
    if (controller && !action->extraInfo().isNil()) {
        auto receiver = controller;
        auto url = action->URL();
        if (url && NSURLQDXAdditions::isItemURL(*url)) {
            if (auto steps = std::dynamic_pointer_cast<QDStepNavigationController>(controller))
                receiver = steps->rootViewController();
        }
        if (receiver && receiver->respondsToSelector("initialWithExtraInfo:"))
            receiver->performSelectorWithObject("initialWithExtraInfo:", action->extraInfo());
    }
    // When the class selector exists, its result replaces the controller, and the wrapper is what
    // gets added to the container.
    if (controller && respondsToClassSelector(controller->getClass(), "wrappedViewController:")) {
        Value args[] = {Value(controller)};
        controller = performClassSelector(controller->getClass(), "wrappedViewController:", args)
                         .objectAs<UIViewController>();
    }
    // This check runs after wrapping, so it tests the class of whatever will be added, which may
    // be the wrapper.
    if (controller && action->skipWeb() && controller->isKindOfClass(NSClassFromString(kWebBrowserClass)))
        controller = nullptr;
    if (!controller) return false;

    // The container is looked up only once a screen exists. If no container is found, the screen
    // that was made is dropped and the result is false.
    auto container = containerViewControllerForTargetInView(action->target(), action->sourceView());
    if (!container) return false;
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*container, controller, action->transitionStyle());
    return true;
}

bool QDXNavigator::runScriptAction(const QDURLAction& action) {
    auto container = containerViewControllerForTargetInView(action.target(), action.sourceView());
    auto selector = action.scriptActionSelector();
    if (!container || !selector || !allowsScriptSelector(*container, *selector)) return false;
    Value arguments = action.scriptActionArguments();
    std::span<const Value> values;
    // Arguments that are not an array leave the span empty, so the selector runs with no
    // arguments.
    if (arguments.isArray()) values = *arguments.arrayPtr();
    container->performSelector(*selector, values);
    return true;
}

// The container must answer the selector, and then its class or one of its base classes must list
// it. For example, a subclass of QDXPortalViewController asking for "resetPortal" misses on its
// own name, matches on its superclass, and is allowed. Null padding in an entry is skipped.
bool QDXNavigator::allowsScriptSelector(const NSObject& container, std::string_view selector) {
    if (!container.respondsToSelector(selector)) return false;
    for (Class cls = container.getClass(); cls; cls = cls->superclass) {
        for (const ScriptSelectors& entry : kScriptSelectors) {
            if (cls->name != entry.className) continue;
            for (const char* allowed : entry.selectors)
                if (allowed && selector == allowed) return true;
        }
    }
    return false;
}

std::shared_ptr<UIViewController> QDXNavigator::containerViewControllerForTargetInView(
    const std::optional<std::string>& target, const std::shared_ptr<UIView>& view) {
    // A missing target is treated like "". Names are compared exactly, and any name not handled
    // below returns null.
    const std::string name = target.value_or("");
    if (name.empty() || name == "_parent") return firstNavigationControllerForView(view);
    if (name == "_portal") return portalViewControllerForView(view);
    if (name == "_main") return mainViewControllerForView(view);
    if (name == "_tab") return tabBarControllerForView(view);
    if (name == "_voz") return rootNavigationControllerForView(view);
    if (name == "_self") return view ? FindUIViewController::firstAvailableUIViewController(*view) : nullptr;
    // If the chain holds no split controller, "_detail", "_right", "_master" and "_left" all
    // return null.
    if (name == "_detail" || name == "_right") {
        auto split = firstSplitViewControllerForView(view);
        return split ? split->detailViewController() : nullptr;
    }
    if (name == "_master" || name == "_left") {
        auto split = firstSplitViewControllerForView(view);
        return split ? split->masterViewController() : nullptr;
    }
    return nullptr;
}

bool QDXNavigator::handleAppURL(const std::shared_ptr<NSURL>& url) {
    // The scheme must be exactly "app".
    if (!url || url->scheme() != "app") return false;
    const Dictionary parameters = QDURLAction::queryParametersOfURL(*url);
    // "_open_url" is tried first. If it parses and can be opened, the result of openURL is
    // returned as it stands, and "_install_url" is not tried even if that result is false.
    for (std::string_view name : {"_open_url", "_install_url"}) {
        Value text = QDURLAction::getParameterValueWithNameParameters(name, parameters);
        auto target = text.isString() ? NSURL::URLWithString(text.stringValue()) : nullptr;
        if (target && URLOpener::canOpenURL(target->absoluteString())) return URLOpener::openURL(target->absoluteString());
    }
    return false;
}

std::shared_ptr<UIViewController> QDXNavigator::viewControllerForURL(const std::string& urlText) {
    auto url = NSURL::URLWithString(urlText);
    return url ? NSURLQDXAdditions::toViewController(*url) : nullptr;
}

std::shared_ptr<QDNavigationController> QDXNavigator::firstNavigationControllerForView(
    const std::shared_ptr<UIView>& view) {
    return firstOnChain<QDNavigationController>(controllerChainForView(view));
}

std::shared_ptr<UIViewController> QDXNavigator::portalViewControllerForView(const std::shared_ptr<UIView>& view) {
    // The lookup tries three places in turn, each only if the one before found nothing: a portal
    // class on the chain, the main screen's "portalViewController", then the first screen of its
    // "portalNavigationController".
    if (auto portal = firstOfClassNamed(controllerChainForView(view), kPortalViewControllerClass)) return portal;
    auto main = QDXVozContainerHelper::mainViewController();
    if (!main) return nullptr;
    if (auto portal = QDXMainScreenAccess::objectNamed<UIViewController>(*main, "portalViewController")) return portal;
    // The portal is the root of the main screen's portal stack.
    auto stack = QDXMainScreenAccess::objectNamed<QDNavigationController>(*main, "portalNavigationController");
    return stack && !stack->viewControllers().empty() ? stack->viewControllers().front() : nullptr;
}

std::shared_ptr<UIViewController> QDXNavigator::mainViewControllerForView(const std::shared_ptr<UIView>& view) {
    // A main screen on the chain is preferred to the one the helper supplies.
    if (auto main = firstOfClassNamed(controllerChainForView(view), QDXVozContainerHelper::kMainViewControllerClass))
        return main;
    return QDXVozContainerHelper::mainViewController();
}

std::shared_ptr<QDToolbarController> QDXNavigator::tabBarControllerForView(const std::shared_ptr<UIView>& view) {
    return firstOnChain<QDToolbarController>(controllerChainForView(view));
}

std::shared_ptr<QDNavigationController> QDXNavigator::rootNavigationControllerForView(
    const std::shared_ptr<UIView>& view) {
    // Every match overwrites the one before, so the outermost navigation controller on the chain
    // is returned.
    std::shared_ptr<QDNavigationController> last;
    for (const auto& controller : controllerChainForView(view))
        if (auto stack = std::dynamic_pointer_cast<QDNavigationController>(controller)) last = stack;
    return last;
}

std::shared_ptr<QDSplitViewController> QDXNavigator::firstSplitViewControllerForView(
    const std::shared_ptr<UIView>& view) {
    return firstOnChain<QDSplitViewController>(controllerChainForView(view));
}
