// A window: the top of a view tree, at a level (normal, status bar, alert), one of
// which is the key window. A window is hidden until made visible. Its root
// controller's view (and the views of controllers presented over it) are placed
// and turned for the interface orientation. Touch events are delivered here: first
// to the gesture recognizers of the touched view and its ancestors, then to the view.
#pragma once

#include <memory>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"

class UIViewController;
class UIScreen;

using UIWindowLevel = double;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

class UIWindow : public UIView {
    QD_CLASS(UIWindow, UIView)
public:
    UIWindow();
    explicit UIWindow(const CGRect& frame);
    ~UIWindow() override;

    UIWindowLevel windowLevel() const { return level_; }
    void setWindowLevel(UIWindowLevel level) { level_ = level; }
    bool isKeyWindow() const;
    void makeKeyWindow();
    void makeKeyAndVisible();
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}
    void setHidden(bool hidden) override;
    std::shared_ptr<UIScreen> screen() const;

    const std::shared_ptr<UIViewController>& rootViewController() const { return rootViewController_; }
    // The controller's view becomes the window's root view, placed for the interface
    // orientation; a visible window gives it the appearance calls.
    void setRootViewController(const std::shared_ptr<UIViewController>& controller);

    // Places a view as the root view is placed: the application frame (or the whole
    // screen), turned for the orientation. The presented controllers' views use it too.
    void placeRootLevelView(UIView& view, bool fullScreen) const;
    // The size of the root view for the orientation.
    CGSize rootContentSize(bool fullScreen) const;
    // Places the root view and every presented view again (after a rotation).
    void layoutRootLevelViews();

    // The first responder when it is this window or lies in it, else null.
    std::shared_ptr<UIResponder> firstResponder() const;

    // Delivers the touches of the event that belong to this window.
    virtual void sendEvent(UIEvent* event);
    std::shared_ptr<UIResponder> nextResponder() const override;

private:
    UIWindowLevel level_ = UIWindowLevelNormal;
    std::shared_ptr<UIViewController> rootViewController_;
};
