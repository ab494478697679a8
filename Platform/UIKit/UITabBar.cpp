/*
 * Builds one custom button per item when items are set, each wired by index to itemTapped.
 * refreshButtons copies each item's title, image, enabled state and selection onto its button, and
 * layoutSubviews refreshes again before placing the buttons side by side. The selection is held as
 * the item pointer and is always null or an item in the list.
 */
#include "Platform/UIKit/UITabBar.h"

#include <algorithm>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITabBarItem.h"

QD_IMPLEMENT_CLASS(UITabBar)

UITabBar::UITabBar() : UITabBar(CGRectMake(0, 0, 320, kHeight)) {}

UITabBar::UITabBar(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::colorWithWhiteAlpha(0.1, 1)); }

void UITabBar::setItemsAnimated(std::vector<std::shared_ptr<UITabBarItem>> items, bool) {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    items_ = std::move(items);
    // Drops a selected item that is missing from the new list.
    if (selected_ && std::find(items_.begin(), items_.end(), selected_) == items_.end()) selected_.reset();
    // Each action holds the index and a WeakRef to the bar, and calls itemTapped only while get()
    // yields it.
    WeakRef<UITabBar> self(this);
    for (size_t i = 0; i < items_.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(10));
        button->addActionForControlEvents(
            [self, i](UIControl*, UIEvent*) {
                if (auto* bar = self.get()) bar->itemTapped(i);
            },
            UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    refreshButtons();
    setNeedsLayout();
}

void UITabBar::setSelectedItem(std::shared_ptr<UITabBarItem> item) {
    // An item outside the list is ignored; null clears the selection.
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) return;
    selected_ = std::move(item);
    refreshButtons();
}

void UITabBar::refreshButtons() {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // buttons_ and items_ are rebuilt together in setItemsAnimated, so index i names the same
        // item in both.
        auto& item = items_[i];
        buttons_[i]->setTitleForState(item->title(), UIControlStateNormal);
        buttons_[i]->setImageForState(item->image(), UIControlStateNormal);
        buttons_[i]->setEnabled(item->isEnabled());
        buttons_[i]->setSelected(item == selected_);
    }
}

void UITabBar::itemTapped(size_t index) {
    if (index >= items_.size() || !items_[index]->isEnabled()) return;
    // Keeps the bar alive while the delegate runs.
    auto keep = weak_from_this().lock();
    auto item = items_[index];
    setSelectedItem(item);
    if (auto* d = delegate_.get()) d->tabBarDidSelectItem(this, item.get());
}

void UITabBar::layoutSubviews() {
    refreshButtons();
    if (buttons_.empty()) return;
    CGRect b = bounds();
    // Width 320 with 5 items gives 64 each from x 0; with 2 items the 160 is capped to 76 and x
    // starts at (320 - 152) / 2 = 84.
    double width = std::min(kMaximumItemWidth, b.size.width / double(buttons_.size()));
    double x = (b.size.width - width * double(buttons_.size())) / 2;
    for (auto& button : buttons_) {
        button->setFrame(CGRectMake(x, 0, width, b.size.height));
        x += width;
    }
}
