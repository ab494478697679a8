/*
 * Keeps one process-wide navigator in a function-local static and sends table-row taps to
 * whichever navigator is installed when the tap happens; the base class opens nothing and finds no
 * container.
 */
#include "Libraries/QDShell/QDUINavigator.h"

#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Platform/TableFramework/Controllers/URLNavigator.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(QDUINavigator)

namespace {

std::shared_ptr<QDUINavigator>& installedNavigator() {
    static std::shared_ptr<QDUINavigator> navigator;
    return navigator;
}

void openTableRowURL(const std::string& url, UIView* sourceView) {
    std::shared_ptr<UIView> view;
    // The view is shared only when something already owns it through a shared_ptr; otherwise the
    // action has no source view.
    if (sourceView) view = std::dynamic_pointer_cast<UIView>(sourceView->weak_from_this().lock());
    auto action = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(url, std::nullopt, -1, view);
    if (action->transitionStyle() == 0)
        action->setTransitionStyle(QDTransitionStyle(QDGlobal::globalObject()->defaultTransitionStyle()));
    // The navigator is looked up on each tap, so a later install takes over without registering
    // the handler again.
    QDUINavigator::navigator()->openURLAction(action);
}

}  // namespace

std::shared_ptr<QDUINavigator> QDUINavigator::navigator() {
    // A navigator made here is stored directly, not through setNavigator, so it does not route
    // table-row URLs by itself.
    if (!installedNavigator()) installedNavigator() = std::make_shared<QDUINavigator>();
    return installedNavigator();
}

void QDUINavigator::setNavigator(std::shared_ptr<QDUINavigator> navigator) {
    installedNavigator() = std::move(navigator);
    URLNavigator::setOpenURLHandler(installedNavigator() ? URLNavigator::Handler(openTableRowURL) : nullptr);
}

bool QDUINavigator::openURLAction(const std::shared_ptr<QDURLAction>&) { return false; }

std::shared_ptr<UIViewController> QDUINavigator::containerViewControllerForTargetInView(
    const std::optional<std::string>&, const std::shared_ptr<UIView>&) {
    return nullptr;
}
