/*
 * Lays out a toolbar's items along one row and colours the bar by its style. setItemsAnimated
 * swaps the item views in as subviews and asks for layout; layoutSubviews then measures every
 * item, divides the leftover width among flexible spaces and places each view, centred vertically.
 */
#include "Platform/UIKit/UIToolbar.h"

#include <algorithm>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(UIToolbar)

UIToolbar::UIToolbar() : UIToolbar(CGRectMake(0, 0, 320, kHeight)) {}

UIToolbar::UIToolbar(const CGRect& frame) : UIView(frame) { setBarStyle(UIBarStyleDefault); }

// Every style other than the two black ones falls to the blue-grey default.
void UIToolbar::setBarStyle(UIBarStyle s) {
    barStyle_ = s;
    switch (s) {
    case UIBarStyleBlack: setBackgroundColor(UIColor::blackColor()); break;
    case UIBarStyleBlackTranslucent: setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.7)); break;
    default: setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.43, 0.52, 0.64, 1)); break;
    }
}

void UIToolbar::setItemsAnimated(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool) {
    // The old item views leave the bar before the new list is taken, so a view that is kept is
    // removed and added again. Null items and items without a view add no subview.
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    items_ = std::move(items);
    for (auto& item : items_)
        if (auto v = item ? item->itemView() : nullptr) {
            addSubview(v);
            itemViews_.push_back(v);
        }
    setNeedsLayout();
}

void UIToolbar::layoutSubviews() {
    CGRect b = bounds();
    // Widths first: views and fixed spaces take theirs, flexible spaces share the rest.
    double used = kItemGap;
    int flexible = 0;
    std::vector<std::shared_ptr<UIView>> views;
    for (auto& item : items_) {
        auto v = item ? item->itemView() : nullptr;
        views.push_back(v);
        // A null item keeps its slot in views, so the second pass can index views by item, but it
        // adds no width and no gap.
        if (!item) continue;
        if (item->systemItem() == UIBarButtonSystemItemFlexibleSpace) ++flexible;
        else if (item->systemItem() == UIBarButtonSystemItemFixedSpace) used += item->width();
        else if (v) used += v->frame().size.width;
        used += kItemGap;
    }
    // If the fixed content is wider than the bar, share is 0 and the items run past the right
    // edge.
    double share = flexible > 0 ? std::max(0.0, (b.size.width - used) / flexible) : 0;
    double x = kItemGap;
    for (size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        if (!item) continue;
        if (item->systemItem() == UIBarButtonSystemItemFlexibleSpace) x += share;
        else if (item->systemItem() == UIBarButtonSystemItemFixedSpace) x += item->width();
        else if (auto& v = views[i]) {
            CGSize s = v->frame().size;
            v->setFrame(CGRectMake(x, (b.size.height - s.height) / 2, s.width, s.height));
            x += s.width;
        }
        x += kItemGap;
    }
}
