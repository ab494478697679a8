/*
 * Builds an action sheet from a title and button titles, lays it out as one fixed-width column,
 * and shows it as the content of a popover controller it creates each time it is presented. The
 * present path wraps the sheet in a fresh view controller, makes the sheet the popover's delegate,
 * lays out so the popover's content size is set, records the sheet in a process-wide list, then
 * presents and calls the base class's presented(). Teardown goes through removePresentation, which
 * gives up the popover and detaches the sheet from the controller and its superview. Each delegate
 * message goes through the weak delegate and is skipped when the delegate is gone.
 */
#include "Platform/UIKit/UIActionSheet.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UIToolbar.h"

QD_REGISTER_CLASS(UIActionSheet, b) { b.property("title", &UIActionSheet::title, &UIActionSheet::setTitle); }

namespace {

// kMargin pads the left, right, top and bottom; kButtonHeight is each button row's height. The
// 8-point gap between rows is written inline in layoutSubviews.
constexpr double kMargin = 10, kButtonHeight = 44;

// Function-local static, built on first use. It holds strong references, so every presented sheet
// stays alive until resetForTesting clears it.
std::vector<std::shared_ptr<UIActionSheet>>& shown() {
    static std::vector<std::shared_ptr<UIActionSheet>> v;
    return v;
}

}  // namespace

UIActionSheet::UIActionSheet(const std::string& title, WeakDelegate<UIActionSheetDelegate> delegate,
                             const std::optional<std::string>& cancelButtonTitle,
                             const std::optional<std::string>& destructiveButtonTitle,
                             const std::vector<std::string>& otherButtonTitles)
    : delegate_(std::move(delegate)) {
    setBackgroundColor(UIColor::clearColor());
    setTitle(title);
    titleLabel()->setFont(UIFont::systemFontOfSize(13));
    titleLabel()->setTextColor(UIColor::lightGrayColor());
    // The call order fixes the indices: destructive, then the others, then cancel. Example:
    // destructive "Delete", others {"A","B"}, cancel "Cancel" gives indices 0, 1, 2, 3, with
    // destructiveIndex_ 0 and cancel 3.
    if (destructiveButtonTitle) destructiveIndex_ = addButtonWithTitle(*destructiveButtonTitle);
    for (auto& t : otherButtonTitles) addButtonWithTitle(t);
    if (cancelButtonTitle) setCancelButtonIndex(addButtonWithTitle(*cancelButtonTitle));
}

void UIActionSheet::layoutSubviews() {
    double width = kWidth - 2 * kMargin;
    double y = kMargin;
    // The title takes space only when it is non-empty. The 10000 height bound lets a multi-line
    // title measure at full height.
    if (!title().empty()) {
        CGSize s = titleLabel()->sizeThatFits({width, 10000});
        titleLabel()->setFrame(CGRectMake(kMargin, y, width, s.height));
        y += s.height + 8;
    }
    for (int64_t i = 0; i < numberOfButtons(); ++i) {
        auto b = buttonAtIndex(i);
        // In a popover the cancel button is not shown: a tap outside cancels.
        bool hidden = i == cancelButtonIndex() && popover_;
        // A hidden cancel button does not advance y, so no gap is left where it would have been.
        b->setHidden(hidden);
        if (hidden) continue;
        b->setFrame(CGRectMake(kMargin, y, width, kButtonHeight));
        y += kButtonHeight + 8;
    }
    CGRect f = frame();
    // y ends 8 points past the last row, so 8 comes off and the bottom margin is added. Example: a
    // 16-point title and two visible buttons give y = 10+24 = 34, then 86, then 138, so h =
    // 138+10-8 = 140.
    double h = y + kMargin - 8;
    // The frame and the popover size are set only when they differ, so a repeat layout with the
    // same content leaves both alone.
    if (f.size.width != kWidth || f.size.height != h) setFrame(CGRectMake(f.origin.x, f.origin.y, kWidth, h));
    if (popover_ && popover_->popoverContentSize() != CGSizeMake(kWidth, h)) popover_->setPopoverContentSize({kWidth, h});
}

void UIActionSheet::present(const CGRect& rect, const std::shared_ptr<UIView>& view, unsigned directions, bool animated) {
    // Does nothing if the sheet is already visible, the view is null, or the view is in no window.
    if (isVisible() || !view || !view->window()) return;
    auto controller = std::make_shared<UIViewController>();
    // shared_from_this needs the sheet to be owned by a shared_ptr. The sheet becomes the
    // controller's view.
    controller->setView(std::static_pointer_cast<UIView>(shared_from_this()));
    popover_ = std::make_shared<UIPopoverController>(controller);
    // As delegate, the sheet receives popoverControllerShouldDismissPopover for taps outside the
    // popover.
    popover_->setDelegate(this);
    // Laying out after popover_ is set lets layoutSubviews hand the content size to the popover
    // before it is presented.
    setNeedsLayout();
    layoutIfNeeded();
    shown().push_back(std::static_pointer_cast<UIActionSheet>(shared_from_this()));
    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(rect, view, directions, animated);
    presented();
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>& view) {
    if (!view) return;
    CGRect b = view->bounds();
    // Anchors to a zero-sized rect at the middle of the bounds. For example, bounds of 768x1024
    // give the rect (384, 512, 0, 0).
    present(CGRectMake(CGRectGetMidX(b), CGRectGetMidY(b), 0, 0), view, UIPopoverArrowDirectionAny, true);
}

void UIActionSheet::showFromRectInViewAnimated(const CGRect& rect, const std::shared_ptr<UIView>& view, bool animated) {
    present(rect, view, UIPopoverArrowDirectionAny, animated);
}

void UIActionSheet::showFromBarButtonItemAnimated(const std::shared_ptr<UIBarButtonItem>& item, bool animated) {
    auto v = item ? item->itemView() : nullptr;
    // Nothing is shown without an item or an item view.
    if (v) present(v->bounds(), v, UIPopoverArrowDirectionAny, animated);
}

void UIActionSheet::showFromToolbar(const std::shared_ptr<UIToolbar>& toolbar) { showInView(toolbar); }
void UIActionSheet::showFromTabBar(const std::shared_ptr<UITabBar>& tabBar) { showInView(tabBar); }

// A tap outside presses the cancel index. The dismissal then runs through the button path, and the
// popover is answered false.
bool UIActionSheet::popoverControllerShouldDismissPopover(UIPopoverController*) {
    pressButtonAtIndex(cancelButtonIndex());
    return false;
}

void UIActionSheet::removePresentation() {
    // keep holds the sheet alive through the teardown, because clearing the controller's view may
    // drop another reference to it.
    auto keep = weak_from_this().lock();
    // The move leaves popover_ null first, so popover() reports null and a second call finds
    // nothing to dismiss.
    if (auto p = std::move(popover_)) {
        p->dismissPopoverAnimated(false);
        // Detaching the view breaks the link from the controller to the sheet.
        if (auto c = p->contentViewController()) c->setView(nullptr);
    }
    removeFromSuperview();
}

const std::vector<std::shared_ptr<UIActionSheet>>& UIActionSheet::shownActionSheets() { return shown(); }

void UIActionSheet::resetForTesting() {
    // Iterates a copy because dismissing may change the list. The list is cleared afterwards in
    // any case.
    auto sheets = shown();
    for (auto& s : sheets) s->dismissWithClickedButtonIndexAnimated(s->cancelButtonIndex(), false);
    shown().clear();
}

// Each send* method forwards to the delegate only while it still exists.
void UIActionSheet::sendClicked(int64_t i) {
    if (auto* d = delegate_.get()) d->actionSheetClickedButtonAtIndex(this, i);
}
void UIActionSheet::sendWillPresent() {
    if (auto* d = delegate_.get()) d->willPresentActionSheet(this);
}
void UIActionSheet::sendDidPresent() {
    if (auto* d = delegate_.get()) d->didPresentActionSheet(this);
}
void UIActionSheet::sendWillDismiss(int64_t i) {
    if (auto* d = delegate_.get()) d->actionSheetWillDismissWithButtonIndex(this, i);
}
void UIActionSheet::sendDidDismiss(int64_t i) {
    if (auto* d = delegate_.get()) d->actionSheetDidDismissWithButtonIndex(this, i);
}
