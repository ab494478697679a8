// The shared edit menu. Shown for a target rectangle of a view, it offers the
// standard edit actions ("cut:", "copy:", "paste:", "select:", "selectAll:",
// "delete:") and then the custom menu items, each only when a responder from the
// first responder up the chain can perform it (canPerformActionWithSender). A tap
// on an item sends its action, with the menu controller as argument, to the first
// such responder (performed by name: the responder's class registers the selector)
// and hides the menu. The items are buttons in a bar above the target rectangle
// (below it when there is no room), over everything in the view's window, upright in
// the interface and turned with it. A touch that begins outside the bar hides the menu
// (the touch goes on to its view), and so does a change of first responder: the menu
// goes with the screen that showed it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"

class UIMenuItem;
class UIView;
class UIButton;

inline constexpr const char* UIMenuControllerWillShowMenuNotification = "UIMenuControllerWillShowMenuNotification";
inline constexpr const char* UIMenuControllerDidShowMenuNotification = "UIMenuControllerDidShowMenuNotification";
inline constexpr const char* UIMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";
inline constexpr const char* UIMenuControllerDidHideMenuNotification = "UIMenuControllerDidHideMenuNotification";

enum UIMenuControllerArrowDirection {
    UIMenuControllerArrowDefault = 0,
    UIMenuControllerArrowUp = 1,
    UIMenuControllerArrowDown = 2,
};

class UIMenuController : public NSObject {
    QD_CLASS(UIMenuController, NSObject)
public:
    static constexpr double kHeight = 44;

    static std::shared_ptr<UIMenuController> sharedMenuController();

    const std::vector<std::shared_ptr<UIMenuItem>>& menuItems() const { return items_; }
    void setMenuItems(std::vector<std::shared_ptr<UIMenuItem>> items) { items_ = std::move(items); }
    void setTargetRectInView(const CGRect& rect, const std::shared_ptr<UIView>& view);
    bool isMenuVisible() const { return visible_; }
    void setMenuVisible(bool visible) { setMenuVisibleAnimated(visible, false); }
    void setMenuVisibleAnimated(bool visible, bool animated);
    UIMenuControllerArrowDirection arrowDirection() const { return arrow_; }
    void setArrowDirection(UIMenuControllerArrowDirection d) { arrow_ = d; }
    // Works out the items again while the menu shows.
    void update();
    // In the window's coordinates; empty while hidden.
    CGRect menuFrame() const;
    // The bar that holds the items (in the target view's window while shown).
    const std::shared_ptr<UIView>& menuView() const { return bar_; }

    // Used by the platform: a touch begins on a view (hides the menu unless the view is
    // in the bar); the first responder changed (hides the menu).
    void touchBeganOnView(const UIView* view);
    static void firstResponderDidChange();

    // The titles and actions shown now, in order.
    std::vector<std::string> visibleItemTitles() const;
    std::vector<std::string> visibleItemActions() const;
    // What a tap on an item does. False when there is no such item.
    bool performItemAtIndex(size_t index);
    bool performItemWithTitle(const std::string& title);

    void resetForTesting();

private:
    struct Shown {
        std::string title, action;
    };
    std::shared_ptr<NSObject> targetFor(const std::string& action) const;
    void build();

    std::vector<std::shared_ptr<UIMenuItem>> items_;
    std::vector<Shown> shown_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::shared_ptr<UIView> host_, bar_;
    std::weak_ptr<UIView> targetView_;
    CGRect targetRect_{};
    bool visible_ = false;
    UIMenuControllerArrowDirection arrow_ = UIMenuControllerArrowDefault;
};
