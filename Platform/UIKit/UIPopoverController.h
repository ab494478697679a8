// A popover: a content controller's view shown in a box next to a rectangle of a
// view, with an arrow towards it, above everything else in that view's window.
// The arrow direction is the first permitted one whose box fits on the screen
// (up: the box below the rectangle; down: above it; left: to its right; right: to
// its left), else the permitted one with the most room, the box moved inside the
// screen. The room is the screen below the status bar and above the keyboard, less a
// margin: a larger content size is cut to it (above or below the rectangle, to the
// room on that side). The content controller gets its appearance calls.
//
// A tap outside the box (unless on a pass-through view) asks the delegate's
// should-dismiss; when it agrees the popover goes and the delegate hears
// did-dismiss. Dismissing from code tells the delegate nothing. A popover keeps
// itself alive while it is shown. When the interface turns, a shown popover turns
// with it and is placed again at its rectangle (where the rectangle's view is now).
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIPopoverController;
class UIBarButtonItem;
class UIColor;

enum UIPopoverArrowDirection : unsigned {
    UIPopoverArrowDirectionUp = 1 << 0,
    UIPopoverArrowDirectionDown = 1 << 1,
    UIPopoverArrowDirectionLeft = 1 << 2,
    UIPopoverArrowDirectionRight = 1 << 3,
    UIPopoverArrowDirectionAny = 0xF,
    UIPopoverArrowDirectionUnknown = ~0u,
};

// Optional messages.
class UIPopoverControllerDelegate {
public:
    virtual ~UIPopoverControllerDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(UIPopoverController* popover) { return true; }
    virtual void popoverControllerDidDismissPopover(UIPopoverController* popover) {}
};

class UIPopoverController : public NSObject {
    QD_CLASS(UIPopoverController, NSObject)
public:
    static constexpr double kArrowLength = 13;
    static constexpr double kScreenMargin = 10;

    explicit UIPopoverController(std::shared_ptr<UIViewController> content);
    ~UIPopoverController() override;

    const std::shared_ptr<UIViewController>& contentViewController() const { return content_; }
    void setContentViewControllerAnimated(std::shared_ptr<UIViewController> content, bool animated);
    // The content controller's contentSizeForViewInPopover unless set.
    CGSize popoverContentSize() const;
    void setPopoverContentSizeAnimated(CGSize size, bool animated);
    void setPopoverContentSize(CGSize size) { setPopoverContentSizeAnimated(size, false); }
    const std::vector<std::shared_ptr<UIView>>& passthroughViews() const { return passthrough_; }
    void setPassthroughViews(std::vector<std::shared_ptr<UIView>> views) { passthrough_ = std::move(views); }
    bool isPopoverVisible() const { return visible_; }
    // The direction chosen when it was presented (Unknown while not shown).
    UIPopoverArrowDirection popoverArrowDirection() const { return direction_; }
    UIPopoverControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UIPopoverControllerDelegate> d) { delegate_ = std::move(d); }

    // Does nothing when the view is in no window.
    void presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(const CGRect& rect, const std::shared_ptr<UIView>& view,
                                                                       unsigned directions, bool animated);
    void presentPopoverFromBarButtonItemPermittedArrowDirectionsAnimated(const std::shared_ptr<UIBarButtonItem>& item,
                                                                         unsigned directions, bool animated);
    void dismissPopoverAnimated(bool animated);

    // The box that holds the content (in its window while shown), for tests and the renderer.
    const std::shared_ptr<UIView>& popoverView() const { return box_; }
    // The arrow next to the box, pointing at the rectangle (in the box's colour).
    const std::shared_ptr<UIView>& arrowView() const { return arrow_; }
    static std::shared_ptr<UIColor> boxColor();
    // What a tap outside the box does.
    void tappedOutside();
    // Places every shown popover again for the interface orientation (the application
    // calls it when the interface turns).
    static void placeVisiblePopovers();

private:
    CGRect placementArea() const;
    void placeBox();

    std::shared_ptr<UIViewController> content_;
    CGSize size_{};
    bool sizeSet_ = false;
    std::vector<std::shared_ptr<UIView>> passthrough_;
    bool visible_ = false;
    UIPopoverArrowDirection direction_ = UIPopoverArrowDirectionUnknown;
    WeakDelegate<UIPopoverControllerDelegate> delegate_;
    std::shared_ptr<UIView> host_, box_, arrow_;
    CGRect anchor_{};  // in the host's coordinates
    // The rectangle as it was given, in its view's coordinates.
    std::weak_ptr<UIView> anchorView_;
    CGRect anchorRect_{};
    unsigned permitted_ = UIPopoverArrowDirectionAny;
};
