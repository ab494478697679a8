/*
 * Implements the bar item: each constructor records one kind of content (a title, an image, a
 * system item or a custom view) and an optional action, and itemView builds on first use a button
 * that stands for the item in a bar. The button's touch-up-inside handler reaches the item through
 * a weak reference and calls sendAction. The title, style and enabled setters call
 * refreshItemView, which does nothing until that button exists; after that it reapplies the item's
 * values and asks the bar holding the button to lay out again.
 */
#include "Platform/UIKit/UIBarButtonItem.h"

#include <algorithm>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(UIBarButtonItem)

UIBarButtonItem::UIBarButtonItem(const std::string& title, UIBarButtonItemStyle style, NSObject* target,
                                 const std::string& action)
    : title_(title), style_(style) {
    setTargetAction(target, action);
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, NSObject* target,
                                 const std::string& action)
    : image_(std::move(image)), style_(style) {
    setTargetAction(target, action);
}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem, NSObject* target, const std::string& action)
    : systemItem_(int(systemItem)) {
    setTargetAction(target, action);
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIView> customView) : customView_(std::move(customView)) {}

void UIBarButtonItem::setTargetAction(NSObject* target, const std::string& action) {
    // An empty action name drops any earlier action, so taps then do nothing; a target is kept
    // only together with an action name.
    if (action.empty()) action_.reset();
    else action_ = std::make_shared<UITargetAction>(target, action);
}

void UIBarButtonItem::setActionBlock(UITargetAction::Block block) {
    // An empty block clears the action, just as an empty action name does in setTargetAction.
    if (block) action_ = std::make_shared<UITargetAction>(std::move(block));
    else action_.reset();
}

void UIBarButtonItem::setTitle(const std::string& t) {
    title_ = t;
    refreshItemView();
}

void UIBarButtonItem::setStyle(UIBarButtonItemStyle s) {
    style_ = s;
    refreshItemView();
}

void UIBarButtonItem::setEnabled(bool e) {
    enabled_ = e;
    refreshItemView();
}

void UIBarButtonItem::refreshItemView() {
    // Without a button there is nothing to update; the values are applied when a bar first asks
    // for itemView.
    if (!button_) return;
    // Rerunning itemView reapplies title, image and enabled state to the existing button and
    // recomputes its width.
    itemView();
    // The width may have changed, so the bar holding the button lays out its items again.
    if (auto bar = button_->superview()) bar->setNeedsLayout();
}

void UIBarButtonItem::sendAction() {
    // A disabled item ignores taps; the item itself is passed as the sender, with no event.
    if (enabled_ && action_) action_->perform(this, nullptr);
}

std::string UIBarButtonItem::systemItemTitle(UIBarButtonSystemItem item) {
    switch (item) {
        case UIBarButtonSystemItemDone: return "完成";
        case UIBarButtonSystemItemCancel: return "取消";
        case UIBarButtonSystemItemEdit: return "编辑";
        case UIBarButtonSystemItemSave: return "存储";
        case UIBarButtonSystemItemAdd: return "+";
        default: return "";
    }
}

std::shared_ptr<UIView> UIBarButtonItem::itemView() {
    if (customView_) return customView_;
    // Spaces have no view of their own. This check comes after the custom-view check, so a custom
    // view always wins.
    if (systemItem_ == UIBarButtonSystemItemFlexibleSpace || systemItem_ == UIBarButtonSystemItemFixedSpace) return nullptr;
    if (!button_) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
        // The item is looked up through a weak reference when the tap arrives, so a tap after the
        // item has been destroyed sends nothing.
        WeakRef<UIBarButtonItem> self(this);
        button->addActionForControlEvents(
            [self](UIControl*, UIEvent*) {
                if (auto* item = self.get()) item->sendAction();
            },
            UIControlEventTouchUpInside);
        button_ = button;
    }
    auto* button = static_cast<UIButton*>(button_.get());
    // systemItem_ stays -1 unless the system-item constructor set it. A non-negative value picks
    // the fixed system title, which is empty for icon items, instead of title_.
    std::string title = systemItem_ >= 0 ? systemItemTitle(UIBarButtonSystemItem(systemItem_)) : title_;
    button->setTitleForState(title, UIControlStateNormal);
    button->setImageForState(image_, UIControlStateNormal);
    button->setEnabled(enabled_);
    CGSize fit = button->sizeThatFits({1000, 30});
    // Example: a fitted width of 46 gives 66, and a fitted width of 5 gives max(30, 25) = 30. A
    // positive setWidth value such as 80 overrides both. The height is always 30.
    double w = width_ > 0 ? width_ : std::max(30.0, fit.width + 20);
    CGRect f = button->frame();
    // The origin is kept so the bar's placement of the button is not disturbed.
    button->setFrame(CGRectMake(f.origin.x, f.origin.y, w, 30));
    return button_;
}
