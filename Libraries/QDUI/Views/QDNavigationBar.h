// A navigation bar of the framework's own, for containers that want one: a plain view
// that keeps a stack of navigation items and shows the top one as a back view (the item
// below's back bar button item), a left view, a centred title and a right view. Pushes
// and pops slide the titles across the bar (0.33 s, linear: a push moves the old title
// one bar width to the left and brings the new one from the right) while the side views
// cross-fade. A title or title view set on the top item replaces the title with a fade;
// changes of covered items are ignored (only the top item is observed).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDNavigationBar;
class UIBarButtonItem;
class UIImage;
class UIImageView;

// Optional messages: a push or pop goes ahead unless the delegate answers NO.
class QDNavigationBarDelegate {
public:
    virtual ~QDNavigationBarDelegate() = default;
    virtual bool navigationBarShouldPushItem(QDNavigationBar* navigationBar, UINavigationItem* item) { return true; }
    virtual void navigationBarDidPushItem(QDNavigationBar* navigationBar, UINavigationItem* item) {}
    virtual bool navigationBarShouldPopItem(QDNavigationBar* navigationBar, UINavigationItem* item) { return true; }
    virtual void navigationBarDidPopItem(QDNavigationBar* navigationBar, UINavigationItem* item) {}
};

class QDNavigationBar : public UIView, public UINavigationItemObserver {
    QD_CLASS(QDNavigationBar, UIView)
public:
    static constexpr double kTransitionDuration = 0.33;
    static constexpr double kTitleChangeDuration = 0.3;
    static constexpr double kTitleFontSize = 16;
    static constexpr double kBarButtonMinimumWidth = 30, kBarButtonMaximumWidth = 200, kBarButtonHeight = 24;
    static constexpr double kDefaultMargin = 10, kDefaultItemMargin = 6;

    enum Transition { TransitionNone = 0, TransitionPush = 1, TransitionPop = 2 };

    QDNavigationBar() : QDNavigationBar(CGRectZero) {}
    explicit QDNavigationBar(const CGRect& frame);
    ~QDNavigationBar() override;

    // Bottom first.
    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return itemStack_; }
    void setItems(const std::vector<std::shared_ptr<UINavigationItem>>& items) { setItemsAnimated(items, false); }
    // Nothing when equal to the stack; otherwise the views are rebuilt (with the push
    // transition when animated).
    void setItemsAnimated(const std::vector<std::shared_ptr<UINavigationItem>>& items, bool animated);
    // The last item; nil on an empty bar.
    std::shared_ptr<UINavigationItem> vozItem() const;
    // The item under the top one; nil with fewer than two.
    std::shared_ptr<UINavigationItem> backItem() const;

    void pushNavigationItemAnimated(const std::shared_ptr<UINavigationItem>& item, bool animated);
    void popNavigationItemAnimated(bool animated);

    QDNavigationBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDNavigationBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // The x of the back view, or of the left view without one (10).
    double leftMargin() const { return leftMargin_; }
    void setLeftMargin(double margin) { leftMargin_ = margin; }
    // Between the right view and the right edge (10).
    double rightMargin() const { return rightMargin_; }
    void setRightMargin(double margin) { rightMargin_ = margin; }
    // Between the back view and the left view (6).
    double itemMargin() const { return itemMargin_; }
    void setItemMargin(double margin) { itemMargin_ = margin; }

    // Made on first use, behind everything, resizing with the bar.
    void setBackgroundImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }

    // The views of the top item (nil where it has none).
    const std::shared_ptr<UIView>& backButton() const { return backButton_; }
    const std::shared_ptr<UIView>& leftView() const { return leftView_; }
    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    const std::shared_ptr<UIView>& rightView() const { return rightView_; }

    // The view standing for a bar button item: its custom view, or a new button with its
    // image, its title in black and its target and action, sized by _setBarButtonSize.
    std::shared_ptr<UIView> _viewWithBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) const;
    // Sized to fit, then 30 to 200 wide and 24 high, keeping its origin.
    static void _setBarButtonSize(UIView& view);

    void layoutSubviews() override;
    void navigationItemDidChange(UINavigationItem* item, std::string_view key) override;

private:
    void _setViewsWithTransition(Transition transition);
    void observe(const std::shared_ptr<UINavigationItem>& item);
    void stopObserving(const std::shared_ptr<UINavigationItem>& item);
    void replaceTitleView(std::shared_ptr<UIView> newTitle);
    CGPoint barCentre() const;

    std::vector<std::shared_ptr<UINavigationItem>> itemStack_;
    double leftMargin_ = kDefaultMargin, rightMargin_ = kDefaultMargin, itemMargin_ = kDefaultItemMargin;
    std::shared_ptr<UIView> backButton_, leftView_, titleView_, rightView_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    WeakDelegate<QDNavigationBarDelegate> delegate_;
};
