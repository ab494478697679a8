// A choice of actions: a title and buttons (the destructive one first, then the
// others in order, the cancel button last). On this tablet it is shown in a
// popover (from a rectangle of a view, a bar button item, or the middle of a
// view), without its cancel button: a tap outside the popover clicks the cancel
// index (-1 without a cancel button) and dismisses.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIModalButtonView.h"
#include "Platform/UIKit/UIPopoverController.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIActionSheet;
class UIBarButtonItem;
class UIToolbar;
class UITabBar;

// Optional messages.
class UIActionSheetDelegate {
public:
    virtual ~UIActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int64_t buttonIndex) {}
    virtual void actionSheetCancel(UIActionSheet* actionSheet) {}
    virtual void willPresentActionSheet(UIActionSheet* actionSheet) {}
    virtual void didPresentActionSheet(UIActionSheet* actionSheet) {}
    virtual void actionSheetWillDismissWithButtonIndex(UIActionSheet* actionSheet, int64_t buttonIndex) {}
    virtual void actionSheetDidDismissWithButtonIndex(UIActionSheet* actionSheet, int64_t buttonIndex) {}
};

enum UIActionSheetStyle {
    UIActionSheetStyleAutomatic = -1,
    UIActionSheetStyleDefault = 0,
    UIActionSheetStyleBlackTranslucent = 1,
    UIActionSheetStyleBlackOpaque = 2,
};

class UIActionSheet : public UIModalButtonView, public UIPopoverControllerDelegate {
    QD_CLASS(UIActionSheet, UIModalButtonView)
public:
    static constexpr double kWidth = 272;

    UIActionSheet() = default;
    UIActionSheet(const std::string& title, WeakDelegate<UIActionSheetDelegate> delegate,
                  const std::optional<std::string>& cancelButtonTitle,
                  const std::optional<std::string>& destructiveButtonTitle,
                  const std::vector<std::string>& otherButtonTitles);

    int64_t destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(int64_t i) { destructiveIndex_ = i; }
    UIActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(UIActionSheetStyle s) { style_ = s; }
    UIActionSheetDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UIActionSheetDelegate> d) { delegate_ = std::move(d); }

    void showInView(const std::shared_ptr<UIView>& view);
    void showFromRectInViewAnimated(const CGRect& rect, const std::shared_ptr<UIView>& view, bool animated);
    void showFromBarButtonItemAnimated(const std::shared_ptr<UIBarButtonItem>& item, bool animated);
    void showFromToolbar(const std::shared_ptr<UIToolbar>& toolbar);
    void showFromTabBar(const std::shared_ptr<UITabBar>& tabBar);
    // The popover it is shown in (null while not shown).
    const std::shared_ptr<UIPopoverController>& popover() const { return popover_; }

    // Every action sheet shown since the last reset, in order.
    static const std::vector<std::shared_ptr<UIActionSheet>>& shownActionSheets();
    static void resetForTesting();

    void layoutSubviews() override;
    bool popoverControllerShouldDismissPopover(UIPopoverController* popover) override;

protected:
    int64_t destructiveIndex() const override { return destructiveIndex_; }
    void removePresentation() override;
    void sendClicked(int64_t index) override;
    void sendWillPresent() override;
    void sendDidPresent() override;
    void sendWillDismiss(int64_t index) override;
    void sendDidDismiss(int64_t index) override;

private:
    void present(const CGRect& rect, const std::shared_ptr<UIView>& view, unsigned directions, bool animated);

    int64_t destructiveIndex_ = -1;
    UIActionSheetStyle style_ = UIActionSheetStyleAutomatic;
    WeakDelegate<UIActionSheetDelegate> delegate_;
    std::shared_ptr<UIPopoverController> popover_;
};
