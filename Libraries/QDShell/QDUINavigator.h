// The process's navigator: every change of screen that starts from a URL goes through
// QDUINavigator::navigator()->openURLAction(action). The application installs its own
// (QDXNavigator) at start-up; until then, or without one, a plain navigator opens nothing.
//
// Installing a navigator also routes the URLs of tapped table rows (the table framework's
// URLNavigator) to it: each becomes an action with the row's table as source view, the
// URL's own target and style, and QDGlobal's default style in place of 0.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class QDURLAction;
class UIView;
class UIViewController;

class QDUINavigator : public NSObject {
    QD_CLASS(QDUINavigator, NSObject)
public:
    // The installed navigator; a plain one is made and installed when none is.
    static std::shared_ptr<QDUINavigator> navigator();
    // Installs (retains) a navigator; nullptr removes it and the table rows' route.
    static void setNavigator(std::shared_ptr<QDUINavigator> navigator);

    // YES when the action was carried out. Nothing here.
    virtual bool openURLAction(const std::shared_ptr<QDURLAction>& action);
    // The container a target name selects, as seen from a view. None here.
    virtual std::shared_ptr<UIViewController> containerViewControllerForTargetInView(
        const std::optional<std::string>& target, const std::shared_ptr<UIView>& view);
};
