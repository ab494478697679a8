/*
 * Keeps a stack of navigation items and rebuilds the bar's back, left, title and right views
 * whenever the top of the stack changes. Each change of the stack moves item observation from the
 * old top to the new one before _setViewsWithTransition runs, so only the current top reports
 * changes, and the destructor removes that last observation. Push and pop ask the delegate first
 * and tell it afterwards. Title changes reported by the top item go through replaceTitleView,
 * which fades the old title out and the new one in and only then stores it as titleView_.
 */
#include "Libraries/QDUI/Views/QDNavigationBar.h"

#include <algorithm>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(QDNavigationBar)

namespace {

// These are the keys navigationItemDidChange acts on; any other key is ignored.
constexpr const char* kNavigationBarTitleKey = "title";
constexpr const char* kNavigationBarTitleViewKey = "titleView";

// Shifts only the horizontal centre, so the view keeps its size and vertical position.
void moveCentreBy(UIView& view, double dx) {
    CGPoint c = view.center();
    c.x += dx;
    view.setCenter(c);
}

}  // namespace

QDNavigationBar::QDNavigationBar(const CGRect& frame) : UIView(frame) {}

QDNavigationBar::~QDNavigationBar() {
    // Only the top item is ever observed, so it is the only observation to remove.
    if (auto top = vozItem()) top->removeObserver(this);
}

std::shared_ptr<UINavigationItem> QDNavigationBar::vozItem() const {
    return itemStack_.empty() ? nullptr : itemStack_.back();
}

std::shared_ptr<UINavigationItem> QDNavigationBar::backItem() const {
    return itemStack_.size() < 2 ? nullptr : itemStack_[itemStack_.size() - 2];
}

void QDNavigationBar::observe(const std::shared_ptr<UINavigationItem>& item) {
    if (item) item->addObserver(this);
}

void QDNavigationBar::stopObserving(const std::shared_ptr<UINavigationItem>& item) {
    if (item) item->removeObserver(this);
}

void QDNavigationBar::setItemsAnimated(const std::vector<std::shared_ptr<UINavigationItem>>& items, bool animated) {
    // Vectors of shared pointers compare element by element by identity, so the same items in the
    // same order leave the bar and its views untouched.
    if (items == itemStack_) return;
    // The observation moves before the views are rebuilt, so the old top stops reporting as soon
    // as it is no longer shown.
    stopObserving(vozItem());
    itemStack_ = items;
    observe(vozItem());
    _setViewsWithTransition(animated ? TransitionPush : TransitionNone);
}

void QDNavigationBar::pushNavigationItemAnimated(const std::shared_ptr<UINavigationItem>& item, bool animated) {
    if (!item) return;
    // The locked reference is held in keep until the method returns, across both delegate calls.
    auto keep = delegate_.lock();
    // A refusal leaves the stack, the observation and the views as they were.
    if (auto* d = delegate_.get(); d && !d->navigationBarShouldPushItem(this, item.get())) return;
    stopObserving(vozItem());
    itemStack_.push_back(item);
    observe(item);
    _setViewsWithTransition(animated ? TransitionPush : TransitionNone);
    if (auto* d = delegate_.get()) d->navigationBarDidPushItem(this, item.get());
}

void QDNavigationBar::popNavigationItemAnimated(bool animated) {
    auto popped = vozItem();
    // An empty bar pops nothing and asks no delegate.
    if (!popped) return;
    auto keep = delegate_.lock();
    if (auto* d = delegate_.get(); d && !d->navigationBarShouldPopItem(this, popped.get())) return;
    stopObserving(popped);
    itemStack_.pop_back();
    observe(vozItem());
    _setViewsWithTransition(animated ? TransitionPop : TransitionNone);
    // The delegate gets the popped item, which popped still holds although it is off the stack.
    if (auto* d = delegate_.get()) d->navigationBarDidPopItem(this, popped.get());
}

void QDNavigationBar::setBackgroundImage(std::shared_ptr<UIImage> image) {
    if (!backgroundImageView_) {
        backgroundImageView_ = std::make_shared<UIImageView>(bounds());
        backgroundImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        // Index 0 puts the image view behind all other subviews, and the mask keeps it covering
        // the bar as it resizes.
        insertSubviewAtIndex(backgroundImageView_, 0);
    }
    if (image != backgroundImageView_->image()) backgroundImageView_->setImage(std::move(image));
}

CGPoint QDNavigationBar::barCentre() const {
    const CGRect b = bounds();
    return CGPointMake(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2);
}

void QDNavigationBar::layoutSubviews() {
    UIView::layoutSubviews();
    // Only the title is recentred here; the side views follow the bar through their autoresizing
    // masks.
    if (titleView_) titleView_->setCenter(barCentre());
}

std::shared_ptr<UIView> QDNavigationBar::_viewWithBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) const {
    if (!item) return nullptr;
    // A custom view is returned as it is, not resized, so the same view can be shown by the old
    // item and the new one.
    if (item->customView()) return item->customView();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    if (item->image()) button->setImageForState(item->image(), UIControlStateNormal);
    if (!item->title().empty()) {
        button->setTitleForState(item->title(), UIControlStateNormal);
        button->setTitleColorForState(UIColor::blackColor(), UIControlStateNormal);
    }
    if (NSObject* target = item->target(); target && !item->action().empty())
        button->addTargetActionForControlEvents(target, item->action(), UIControlEventTouchUpInside);
    _setBarButtonSize(*button);
    return button;
}

void QDNavigationBar::_setBarButtonSize(UIView& view) {
    view.sizeToFit();
    CGRect f = view.frame();
    // For example, a fitted width of 250 becomes 200 and one of 12 becomes 30, while the height is
    // always 24.
    f.size.width = std::max(std::min(f.size.width, kBarButtonMaximumWidth), kBarButtonMinimumWidth);
    f.size.height = kBarButtonHeight;
    view.setFrame(f);
}

void QDNavigationBar::_setViewsWithTransition(Transition transition) {
    const double width = bounds().size.width, height = bounds().size.height;
    // The title leaves by o and the new one comes from -o: to the left on a push.
    const double offset = transition == TransitionPush ? -width : width;
    // The old views are kept aside so they can be faded or removed after the new ones are in
    // place.
    const std::vector<std::shared_ptr<UIView>> old{backButton_, leftView_, titleView_, rightView_};
    auto oldTitle = titleView_;
    backButton_ = leftView_ = titleView_ = rightView_ = nullptr;

    auto top = vozItem();
    if (top) {
        auto below = backItem();
        // The back view comes from the item below, and none is shown when the top item hides it or
        // nothing lies below.
        if (below && !top->hidesBackButton()) backButton_ = _viewWithBarButtonItem(below->backBarButtonItem());
        if (backButton_) {
            backButton_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin);
            const CGSize s = backButton_->frame().size;
            // Side views are centred vertically: in a 44 high bar, a 24 high button sits at y 10.
            backButton_->setFrame(CGRectMake(leftMargin_, (height - s.height) / 2, s.width, s.height));
            addSubview(backButton_);
        }
        leftView_ = _viewWithBarButtonItem(top->leftBarButtonItem());
        if (leftView_) {
            leftView_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin);
            const CGSize s = leftView_->frame().size;
            // The left view follows the back view at itemMargin, or starts at leftMargin when
            // there is no back view.
            const double x = backButton_ ? CGRectGetMaxX(backButton_->frame()) + itemMargin_ : leftMargin_;
            leftView_->setFrame(CGRectMake(x, (height - s.height) / 2, s.width, s.height));
            addSubview(leftView_);
        }
        rightView_ = _viewWithBarButtonItem(top->rightBarButtonItem());
        if (rightView_) {
            rightView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
            const CGSize s = rightView_->frame().size;
            rightView_->setFrame(CGRectMake(width - rightMargin_ - s.width, (height - s.height) / 2, s.width, s.height));
            addSubview(rightView_);
        }
        titleView_ = top->titleView();
        // Without a title view, a bold, centred, black label is fitted to the top item's title.
        if (!titleView_) {
            auto label = std::make_shared<UILabel>(CGRectZero);
            label->setText(top->title());
            label->setTextAlignment(UITextAlignmentCenter);
            label->setBackgroundColor(UIColor::clearColor());
            label->setTextColor(UIColor::blackColor());
            label->setFont(UIFont::boldSystemFontOfSize(kTitleFontSize));
            label->sizeToFit();
            titleView_ = label;
        }
        titleView_->setAutoresizingMask(UIViewAutoresizingNone);
        titleView_->setCenter(barCentre());
        addSubview(titleView_);
    }
    const std::vector<std::shared_ptr<UIView>> current{backButton_, leftView_, titleView_, rightView_};
    // A view the new item shows as well (a shared custom view) stays.
    auto leave = [current](const std::vector<std::shared_ptr<UIView>>& views) {
        for (const auto& view : views)
            if (view && std::find(current.begin(), current.end(), view) == current.end()) view->removeFromSuperview();
    };
    // Without a transition the new views are already in place, and the old ones simply go.
    if (transition == TransitionNone) {
        leave(old);
        return;
    }
    // The first animation takes the old views out, and its completion removes those that were not
    // reused.
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        kTransitionDuration, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            // Old side views fade out and the old title slides by the offset; for example, in a
            // 320 wide bar a push moves its centre from 160 to -160.
            for (const auto& view : {old[0], old[1], old[3]})
                if (view && std::find(current.begin(), current.end(), view) == current.end()) view->setAlpha(0);
            if (oldTitle && oldTitle != titleView_) moveCentreBy(*oldTitle, offset);
        },
        [old, leave](bool) { leave(old); });
    // The new title starts one offset the other way (480 on that push), and the second animation
    // brings it to the centre while the new side views fade in from 0.
    if (titleView_ && titleView_ != oldTitle) moveCentreBy(*titleView_, -offset);
    for (const auto& view : {backButton_, leftView_, rightView_})
        if (view) view->setAlpha(0);
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        kTransitionDuration, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            if (titleView_) titleView_->setCenter(barCentre());
            for (const auto& view : {backButton_, leftView_, rightView_})
                if (view) view->setAlpha(1);
        },
        nullptr);
}

void QDNavigationBar::navigationItemDidChange(UINavigationItem* item, std::string_view key) {
    auto top = vozItem();
    // Changes of any item other than the current top are ignored.
    if (!top || item != top.get()) return;
    std::shared_ptr<UIView> newTitle;
    if (key == kNavigationBarTitleKey) {
        // An empty title gives no new view, so the current title fades out and titleView_ becomes
        // nil.
        if (!item->title().empty()) {
            auto label = std::make_shared<UILabel>(UIScreen::mainScreen()->applicationFrame());
            label->setText(item->title());
            label->setTextAlignment(UITextAlignmentCenter);
            label->sizeToFit();
            newTitle = label;
        }
    } else if (key == kNavigationBarTitleViewKey) {
        newTitle = item->titleView();
    } else {
        return;
    }
    replaceTitleView(std::move(newTitle));
}

void QDNavigationBar::replaceTitleView(std::shared_ptr<UIView> newTitle) {
    // titleView_ keeps the old view during the fade, so layout keeps recentring it until the
    // completion swaps them.
    auto oldTitle = titleView_;
    if (newTitle) {
        newTitle->setCenter(barCentre());
        newTitle->setAutoresizingMask(UIViewAutoresizingNone);
        newTitle->setBackgroundColor(UIColor::redColor());
        newTitle->setAlpha(0);
        addSubview(newTitle);
    }
    // The completion holds only a weak reference, so a bar destroyed during the fade is left
    // alone.
    WeakRef<QDNavigationBar> weak(this);
    UIView::animateWithDurationAnimationsCompletion(
        kTitleChangeDuration,
        [&] {
            if (newTitle) newTitle->setAlpha(1);
            if (oldTitle) oldTitle->setAlpha(0);
        },
        [weak, oldTitle, newTitle](bool) {
            auto* self = weak.get();
            if (!self) return;
            if (self->titleView_ != oldTitle) {
                // The views were rebuilt meanwhile: the new title came too late.
                if (newTitle && newTitle != self->titleView_) newTitle->removeFromSuperview();
                return;
            }
            // The old title is removed only when it differs from the new one, so setting the same
            // view again keeps it on screen.
            if (oldTitle && oldTitle != newTitle) oldTitle->removeFromSuperview();
            self->titleView_ = newTitle;
        });
}
