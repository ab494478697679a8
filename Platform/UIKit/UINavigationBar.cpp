/*
 * Builds the bar's subviews from its item stack. setItems re-registers the bar as observer of each
 * item and calls refresh, which clears the previous views and adds the top item's title label or
 * title view, its left and right item views and, when needed, a back button. A change notice from
 * the top item repeats refresh. refresh only adds views and marks layout as needed, and
 * layoutSubviews then places them: the title label inset 80 points at each side, the title view
 * centred, the left view or back button 5 points from the left and the right view 5 points from
 * the right.
 */
#include "Platform/UIKit/UINavigationBar.h"

#include <algorithm>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"

QD_IMPLEMENT_CLASS(UINavigationBar)

namespace {

// Back button title used when the title chosen in refresh comes out empty.
constexpr const char* kNavigationBarBackTitle = "返回";

}  // namespace

// Default frame is 320 wide and kHeight high, at the origin.
UINavigationBar::UINavigationBar() : UINavigationBar(CGRectMake(0, 0, 320, kHeight)) {}

UINavigationBar::UINavigationBar(const CGRect& frame) : UIView(frame) {
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setTextAlignment(UITextAlignmentCenter);
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(20));
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.43, 0.52, 0.64, 1));
}

// Unregisters from every item it still holds, since the items can outlive the bar.
UINavigationBar::~UINavigationBar() {
    for (auto& item : items_) item->removeObserver(this);
}

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items) {
    // Old items stop notifying before the list is replaced, so a change to a removed item cannot
    // trigger refresh.
    for (auto& item : items_) item->removeObserver(this);
    items_ = std::move(items);
    for (auto& item : items_) item->addObserver(this);
    refresh();
}

void UINavigationBar::navigationItemDidChange(UINavigationItem* item, std::string_view) {
    // Changes to items below the top are ignored here.
    if (item && item == topItem().get()) refresh();
}

void UINavigationBar::refresh() {
    // Every refresh starts from an empty bar, so views from a previous top item never linger.
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    titleLabel_->removeFromSuperview();
    auto top = topItem();
    if (!top) return;
    if (top->titleView()) {
        itemViews_.push_back(top->titleView());
    } else {
        titleLabel_->setText(top->title());
        addSubview(titleLabel_);
    }
    // A bar button item without a view adds nothing.
    for (auto& item : {top->leftBarButtonItem(), top->rightBarButtonItem()})
        if (auto v = item ? item->itemView() : nullptr) itemViews_.push_back(v);
    auto back = backItem();
    if (back && !top->leftBarButtonItem() && !top->hidesBackButton()) {
        // The button and its action are made once and reused across refreshes; only the title and
        // frame change afterwards.
        if (!backButton_) {
            backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
            backButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
            // Weak reference, so the action stored in the bar's own subview does not keep the bar
            // alive; the action checks that the bar and its back action exist before calling.
            WeakRef<UINavigationBar> self(this);
            backButton_->addActionForControlEvents(
                [self](UIControl*, UIEvent*) {
                    if (auto* bar = self.get(); bar && bar->backAction_) bar->backAction_();
                },
                UIControlEventTouchUpInside);
        }
        std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
        backButton_->setTitleForState(title.empty() ? kNavigationBarBackTitle : title, UIControlStateNormal);
        // Width is the fitted text plus 24 points, at least 50: a title 40 wide gives 64, one 20
        // wide gives 50.
        CGSize fit = backButton_->sizeThatFits({1000, 30});
        backButton_->setFrame(CGRectMake(0, 0, std::max(50.0, fit.width + 24), 30));
        itemViews_.push_back(backButton_);
    }
    for (auto& v : itemViews_) addSubview(v);
    setNeedsLayout();
}

std::shared_ptr<UIButton> UINavigationBar::backButton() const {
    // The button object survives between refreshes, so it counts as shown only while it is a
    // subview of this bar.
    return backButton_ && backButton_->superviewPointer() == this ? backButton_ : nullptr;
}

void UINavigationBar::layoutSubviews() {
    auto top = topItem();
    if (!top) return;
    CGRect b = bounds();
    // Placed only when refresh added it, that is, when the top item has no title view.
    if (titleLabel_->superview().get() == this) titleLabel_->setFrame(CGRectInset(b, 80, 0));
    if (auto tv = top->titleView()) tv->setCenter({CGRectGetMidX(b), CGRectGetMidY(b)});
    // The left slot holds the left item's view, or otherwise the back button if it is shown.
    auto left = top->leftBarButtonItem() ? top->leftBarButtonItem()->itemView() : std::static_pointer_cast<UIView>(backButton());
    if (auto l = left) {
        auto f = l->frame();
        // Keeps the view's own size and centres it vertically: a 30-high button in a 44-high bar
        // sits at y 7.
        l->setFrame(CGRectMake(5, (b.size.height - f.size.height) / 2, f.size.width, f.size.height));
    }
    if (auto r = top->rightBarButtonItem() ? top->rightBarButtonItem()->itemView() : nullptr) {
        auto f = r->frame();
        r->setFrame(CGRectMake(b.size.width - 5 - f.size.width, (b.size.height - f.size.height) / 2, f.size.width,
                               f.size.height));
    }
}
