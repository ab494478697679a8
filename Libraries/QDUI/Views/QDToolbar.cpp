/*
 * setItems turns each entry into a view. layoutSubviews places those views left to right, and the
 * flexible spaces share the leftover width. Button taps come in through the registered selector to
 * itemTapped, which only tells the delegate. Selection changes go through
 * selectItemViewWithIndexAnimated, which marks buttons and moves the indicator. isAnimating_ is
 * set while an indicator animation runs and is cleared in that animation's completion block.
 */
#include "Libraries/QDUI/Views/QDToolbar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDToolbarItem.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

// The selector name must match kToolbarTapAction, or the target-action calls from buttons never
// reach itemTapped.
QD_REGISTER_CLASS(QDToolbar, b) { b.selector("_itemTapped:", &QDToolbar::itemTapped); }

namespace {
constexpr const char* kToolbarTapAction = "_itemTapped:";
}  // namespace

QDToolbar::QDToolbar(const CGRect& frame) : UIView(frame) {
    // The background image view fills the bounds and resizes with the toolbar; index 0 keeps it
    // behind the entry views added later.
    backgroundImageView_ = std::make_shared<UIImageView>(bounds());
    backgroundImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    insertSubviewAtIndex(backgroundImageView_, 0);
}

QDToolbar::~QDToolbar() {
    // Custom views come from the entries and may outlive the toolbar, so their buttons lose this
    // target; buttons the toolbar made itself are not unhooked here.
    for (const auto& item : items_) {
        if (item->type() != QDToolbarItemTypeCustomView) continue;
        if (auto button = std::dynamic_pointer_cast<UIButton>(item->customView()))
            button->removeTargetActionForControlEvents(this, kToolbarTapAction, UIControlEventTouchUpInside);
    }
}

void QDToolbar::setBackgroundImage(std::shared_ptr<UIImage> image) { backgroundImageView_->setImage(std::move(image)); }

// ---------------------------------------------------------------- entries

void QDToolbar::setItems(const Items& items) {
    // Vector equality compares the shared pointers, so the same entry objects cause no rebuild,
    // even if their fields have changed.
    if (items == items_) return;
    // Every old view is removed from the toolbar, custom views included.
    for (auto& view : itemViews_) view->removeFromSuperview();
    itemViews_.clear();
    items_ = items;
    for (const auto& item : items_) {
        // A null entry, or a type without a case, yields no view.
        auto view = item ? viewWithToolbarItem(*item) : nullptr;
        if (!view) continue;  // not an entry: the layout stops on the mismatch
        itemViews_.push_back(view);
        addSubview(view);
    }
    setNeedsLayout();
}

void QDToolbar::setToolbarButtonSize(UIView& button) const {
    // Truncation keeps the side whole: a height of 43.7 gives a 43×43 button. The origin is left
    // for layout.
    const double side = std::trunc(frame().size.height);
    CGRect frame = button.frame();
    frame.size = CGSizeMake(side, side);
    button.setFrame(frame);
}

std::shared_ptr<UIView> QDToolbar::viewWithToolbarItem(const QDToolbarItem& item) {
    switch (item.type()) {
    case QDToolbarItemTypeButton: {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        setToolbarButtonSize(*button);
        button->setImageForState(item.image(), UIControlStateNormal);
        button->setImageForState(item.highlightImage(), UIControlStateHighlighted | UIControlStateSelected);
        // The highlight image serves both for pressed and for pressed-while-selected.
        button->setImageForState(item.highlightImage(), UIControlStateHighlighted);
        button->setImageForState(item.selectedImage(), UIControlStateSelected);
        button->setBackgroundImageForState(item.backgroundImage(), UIControlStateNormal);
        if (!item.title().empty()) {
            button->setTitleForState(item.title(), UIControlStateNormal);
            if (item.titleColor()) button->setTitleColorForState(item.titleColor(), UIControlStateNormal);
        }
        button->addTargetActionForControlEvents(this, kToolbarTapAction, UIControlEventTouchUpInside);
        if (!item.badgeNotificationName().empty()) {
            auto badge = QDNotificationCountView::initWithNotifyname(item.badgeNotificationName());
            if (item.badgeNotificationName() == kFavouritesBadgeName) badge->setShowCurrentNum(false);
            CGRect frame = badge->frame();
            // For example, a 44-wide button and a 20×20 badge give x = 44 − 20 − 6 = 18 and y = 20
            // − 6 = 14, measured from the badge's own height.
            frame.origin.x = button->frame().size.width - frame.size.width - kBadgeInset;
            frame.origin.y = frame.size.height - kBadgeInset;
            badge->setFrame(frame);
            button->addSubview(badge);
        }
        return button;
    }
    case QDToolbarItemTypeCustomView: {
        auto view = item.customView();
        // Only custom views that are buttons report taps; any other custom view never reaches the
        // delegate.
        if (auto button = std::dynamic_pointer_cast<UIButton>(view))
            button->addTargetActionForControlEvents(this, kToolbarTapAction, UIControlEventTouchUpInside);
        return view;
    }
    case QDToolbarItemTypeFlexibleSpace:
        // Its width is decided in layoutSubviews.
        return std::make_shared<UIView>(CGRectZero);
    case QDToolbarItemTypeFixedSpace: {
        auto space = std::make_shared<UIView>(CGRectMake(0, 0, item.width(), frame().size.height));
        // The fixed width is kept, and autoresizing lets the height follow the toolbar.
        space->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
        return space;
    }
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- layout

void QDToolbar::layoutSubviews() {
    UIView::layoutSubviews();
    if (itemViews_.size() != items_.size()) {
        // Every entry has a view: a type outside 0 to 3 is a programming error.
        std::fprintf(stderr, "Libraries/QDUI/Views/QDToolbar: assertion failed: [_itemViews count] == [_items count]\n");
        std::fflush(stderr);
        std::abort();
    }
    const double width = bounds().size.width, height = bounds().size.height;
    int flexibleCount = 0;
    double fixedWidth = 0;
    // For example, width 320 with [flexible, 44-wide button, flexible] gives fixedWidth 44, each
    // flexible space (320 − 44) / 2 = 138, and the button at x 138.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->type() == QDToolbarItemTypeFlexibleSpace) ++flexibleCount;
        else fixedWidth += itemViews_[i]->frame().size.width;
    }
    // With no flexible spaces the share is 0, which avoids dividing by zero.
    const double flexibleWidth = flexibleCount ? (width - fixedWidth) / flexibleCount : 0;
    double x = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        auto& view = itemViews_[i];
        if (items_[i]->type() == QDToolbarItemTypeFlexibleSpace) {
            view->setFrame(CGRectMake(x, 0, flexibleWidth, height));
        } else {
            CGRect frame = view->frame();
            // For example, height 49 and a 44-high view give y = 2.5.
            frame.origin = CGPointMake(x, (height - frame.size.height) / 2);
            view->setFrame(frame);
        }
        // x advances by each view's width after it is placed, so the views touch.
        x += view->frame().size.width;
    }
}

// ---------------------------------------------------------------- taps and selection

void QDToolbar::setSelectedIndex(int32_t index) {
    // An index out of range is ignored. Otherwise it goes through itemTapped, so it is handled
    // like a real tap: the delegate is told, and nothing happens during an animation.
    if (index < 0 || size_t(index) >= itemViews_.size()) return;
    itemTapped(itemViews_[size_t(index)]);
}

void QDToolbar::itemTapped(const std::shared_ptr<NSObject>& sender) {
    // Taps that arrive while the indicator animates are dropped.
    if (isAnimating_) return;
    auto it = std::find_if(itemViews_.begin(), itemViews_.end(),
                           [&sender](const auto& view) { return sender && view.get() == sender.get(); });
    if (it == itemViews_.end()) return;
    const size_t index = size_t(it - itemViews_.begin());
    if (index >= items_.size()) return;
    auto item = items_[index];
    // Holds a strong reference while the delegate runs, so the toolbar stays alive even if the
    // delegate lets go of it. The lock gives nothing when the toolbar is not owned by a
    // shared_ptr.
    auto keep = weak_from_this().lock();
    if (auto delegate = delegate_.get()) delegate->toolbarDidSelectItem(this, item);
}

std::shared_ptr<UIView> QDToolbar::itemViewAtIndex(int32_t index) const {
    return index >= 0 && size_t(index) < itemViews_.size() ? itemViews_[size_t(index)] : nullptr;
}

void QDToolbar::selectItemViewWithIndexAnimated(int32_t index, bool animated) {
    if (index == selectedIndex_) return;
    // Unmarks the previously selected view when it is a button; an old index out of range gives
    // null here.
    if (auto previous = std::dynamic_pointer_cast<UIButton>(itemViewAtIndex(selectedIndex_))) previous->setSelected(false);
    // An out-of-range index is still stored; the branch below then takes the indicator away.
    selectedIndex_ = index;
    auto itemView = itemViewAtIndex(index);
    if (auto button = std::dynamic_pointer_cast<UIButton>(itemView)) button->setSelected(true);
    const bool hasEntry = index >= 0 && size_t(index) < items_.size();
    // The indicator only goes to entries that enable it and have a view.
    if (hasEntry && items_[size_t(index)]->selectionIndicatorEnabled() && itemView)
        moveSelectionIndicatorToView(itemView, animated);
    else takeSelectionIndicatorAway(animated);
}

void QDToolbar::moveSelectionIndicatorToView(const std::shared_ptr<UIView>& itemView, bool animated) {
    // Built lazily from the cached image. The flexible right and bottom margins keep its left and
    // top offsets when the toolbar resizes.
    if (!selectionIndicatorImageView_) {
        selectionIndicatorImageView_ =
            std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kSelectionIndicatorImageURL));
        selectionIndicatorImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin |
                                                          UIViewAutoresizingFlexibleBottomMargin);
    }
    auto indicator = selectionIndicatorImageView_;
    // x follows the item view's centre; y is fixed at 2.
    const CGPoint centre = CGPointMake(itemView->center().x, kSelectionIndicatorY);
    auto weak = WeakRef<QDToolbar>(this);
    // Clears the flag only while the toolbar still exists.
    auto finish = [weak](bool) {
        if (auto* self = weak.get()) self->isAnimating_ = false;
    };
    // An indicator already shown slides to the new place; otherwise it fades in there.
    if (indicator->superviewPointer() == this) {
        if (!animated) {
            indicator->setCenter(centre);
            return;
        }
        isAnimating_ = true;
        UIView::animateWithDurationAnimationsCompletion(
            kSelectionAnimationDuration, [indicator, centre] { indicator->setCenter(centre); }, finish);
        return;
    }
    // It is placed at the target while transparent before being added, so it never appears at its
    // old centre.
    indicator->setAlpha(0);
    indicator->setCenter(centre);
    addSubview(indicator);
    if (!animated) {
        indicator->setAlpha(1);
        return;
    }
    isAnimating_ = true;
    UIView::animateWithDurationAnimationsCompletion(kSelectionAnimationDuration, [indicator] { indicator->setAlpha(1); },
                                                    finish);
}

void QDToolbar::takeSelectionIndicatorAway(bool animated) {
    auto indicator = selectionIndicatorImageView_;
    // Nothing happens when the indicator was never shown or has already been removed.
    if (!indicator || indicator->superviewPointer() != this) return;
    if (!animated) {
        indicator->removeFromSuperview();
        return;
    }
    isAnimating_ = true;
    UIView::animateWithDurationAnimationsCompletion(
        kSelectionAnimationDuration, [indicator] { indicator->setAlpha(0); },
        [weak = WeakRef<QDToolbar>(this), indicator](bool) {
            indicator->removeFromSuperview();
            // Alpha is restored after removal, so the view is not left transparent.
            indicator->setAlpha(1);
            if (auto* self = weak.get()) self->isAnimating_ = false;
        });
}
