// The group-buying module: a navigation stack whose root is a side-panel container
// around the group-buying list screen, so that the list can show the city chooser as
// a panel over itself. When that panel is about to close, the list screen is told the
// user's city (reloadWithCity:), and reloads when it changed.
//
// Screens open it only by its class name (URLs name "QDXSwarmNavViewController" with
// "init" or "initWithType:" and may set "type"). The list screen is the class
// registered as "QDXSwarmViewController", made by name with "initWithType:" (or
// "init" without a kind) and told the city by the selector "reloadWithCity:"; without
// that class the container stays empty.
//
// Kinds: "100" all of today's group buys (the default), "200" the user's city's, any
// other text a category id (QDXSwarmDataSource). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"

class QDXSwarmNavViewController : public QDNavigationController, public QDExtraViewContainerControllerDelegate {
    QD_CLASS(QDXSwarmNavViewController, QDNavigationController)
public:
    static constexpr const char* kDefaultType = "100";
    static constexpr const char* kListScreenClassName = "QDXSwarmViewController";
    static constexpr const char* kReloadWithCitySelector = "reloadWithCity:";

    // A plain object gets its stack when its view loads (the list screen made with init).
    QDXSwarmNavViewController() = default;
    // initWithType: "100".
    static std::shared_ptr<QDXSwarmNavViewController> init();
    // The stack over the container with the list screen of the kind.
    static std::shared_ptr<QDXSwarmNavViewController> initWithType(std::optional<std::string> type);

    const std::optional<std::string>& type() const { return type_; }
    // Keeps the kind and puts a new list screen for it into the container.
    void setType(std::optional<std::string> type);

    // Made on first use: the list screen for type (with init when there is none).
    std::shared_ptr<UIViewController> swarmViewController();
    // Made on first use around swarmViewController, with this stack as its delegate.
    std::shared_ptr<QDExtraViewContainerController> extraController();

    void loadView() override;

    // A panel is about to close: the list screen hears the user's city.
    void extraViewContainerControllerWillDismissViewController(QDExtraViewContainerController* container,
                                                               const std::shared_ptr<UIViewController>& viewController) override;

private:
    std::optional<std::string> type_;
    std::shared_ptr<UIViewController> swarmViewController_;
    std::shared_ptr<QDExtraViewContainerController> extraController_;
};
