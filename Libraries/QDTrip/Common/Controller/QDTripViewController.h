// The base of every flight screen. Besides the platform controller it keeps
//
// - a metadata dictionary through which screens hand data to each other: "uuid" (16
//   random bytes made at construction, the screen's identity inside a page navigator),
//   "navi" (the QDTripNavigationInfo that opened it there), "enter" (the data it is
//   opened with) and "back" (the data a screen above hands back). A screen reads
//   "enter" and "back" in its will-appear step and deletes the key once used;
// - an ordered list of embedded sub-controllers (flight screens only), which get the
//   appearance and rotation calls after their parent, in list order. Nothing else
//   forwards them: the automatic forwarding of the platform is off;
// - one layout hook, updateLayout(orientation), which the rotation animation runs
//   before the platform step and subclasses override (calling the base, which passes
//   it on to every sub-controller);
// - the module's handling of failed actions (processEasyActionErrorInfo), of the login
//   gate found by the name "QDXUserAuthorizer" and of the network-error view.
//
// Pages are made by class name through the registry, whose factories take no
// argument, and then given their frame through the virtual initWithFrame:
//
//   auto page = QDTripViewController::controllerWithClassNameFrame("QDFlightSelectController", frame);
//
// A subclass that overrides initWithFrame calls the base first. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIViewController.h"

class NSNotification;
class QDErrorView;
class QDTripInnerNaviController;

class QDTripViewController : public UIViewController {
    QD_CLASS(QDTripViewController, UIViewController)
public:
    using SubControllers = std::vector<std::shared_ptr<QDTripViewController>>;

    // init: the metadata with a new "uuid", no sub-controllers, observing the
    // application's did-enter-background and did-become-active notifications.
    QDTripViewController();
    ~QDTripViewController() override;
    // initWithFrame: (after construction) gives the view that frame.
    virtual void initWithFrame(const CGRect& frame);
    // A new screen of the registered flight screen class of that name, given the frame;
    // nil when the name names no such class.
    static std::shared_ptr<QDTripViewController> controllerWithClassNameFrame(const std::string& className,
                                                                             const CGRect& frame);

    // 16 bytes of a new random UUID.
    static Bytes generateControllerUUID();

    // ---- metadata
    Value getMetadataWithKey(const std::string& key) const;
    void setMetadataWithkey(Value value, const std::string& key);
    void delMetadataWithKey(const std::string& key);
    // The 16 bytes under "uuid".
    Bytes uuid() const;

    // ---- sub-controllers
    // The child must be a flight screen (anything else stops the program); it is
    // appended once (adding it again only brings its view to the front) and its view
    // goes on top of this screen's view.
    void addSubViewController(const std::shared_ptr<UIViewController>& controller);
    // Takes its view out of its superview and the controller out of the list.
    void removeSubViewController(const std::shared_ptr<UIViewController>& controller);
    const SubControllers& subViewControllers() const { return subControllers_; }

    // The page navigator that shows this screen; nil outside one. Not retained.
    std::shared_ptr<QDTripInnerNaviController> innerNaviController() const;
    void setInnerNaviController(const std::shared_ptr<QDTripInnerNaviController>& navigator);

    // ---- appearance and rotation: the platform step, then every sub-controller
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    // updateLayout with the new orientation first.
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers() const override { return false; }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    UIInterfaceOrientation getUIInterfaceOrientation() const { return interfaceOrientation(); }

    // The layout hook; the base passes it to every sub-controller.
    virtual void updateLayout(UIInterfaceOrientation orientation);

    // Empty hooks of the two application notifications.
    virtual void onApplicationEnterBackground(const std::shared_ptr<NSNotification>& notification) {}
    virtual void onApplicationBecomeActive(const std::shared_ptr<NSNotification>& notification) {}

    // ---- failed actions and the login gate
    // Nothing without a dictionary; with "unauthorized_user" the login gate opens;
    // then an alert shows its "title" and "msg" with the table framework's "OK".
    void processEasyActionErrorInfo(const Value& errorInfo);
    // YES while a user is logged in; otherwise opens the login gate and answers NO.
    bool checkQDXUserAuthorizer();
    // The login gate with a completion that does nothing (nothing without a gate).
    void presentQDXUserAuthorizer();

    // ---- the network-error view
    // YES lays a new error view ("加载失败", "请检查您的网络是否连接", "重新加载") over the
    // view's bounds, stretching with it; its button sends the selector (which this
    // screen's class registers) to this screen. NO takes it out of the view.
    void showNetworkErrorReload(bool show, const std::string& reloadSelector);
    const std::shared_ptr<QDErrorView>& networkErrorView() const { return errorView_; }

private:
    // Calls f on every sub-controller in list order (a copy of the list: f may change it).
    template <class F>
    void forEachSubController(F f) {
        for (auto& child : SubControllers(subControllers_)) f(*child);
    }

    Value metadata_;
    SubControllers subControllers_;
    std::shared_ptr<QDErrorView> errorView_;
    std::weak_ptr<QDTripInnerNaviController> innerNaviController_;
    std::vector<std::shared_ptr<NSObject>> applicationObservers_;
};
