/*
 * Builds a search bar from a text field, a cancel button and a scope bar (a segmented control
 * created on first need), and passes on their events. The bar is the field's delegate, so the
 * field's should/did editing calls arrive here and go to the bar's delegate; with no delegate,
 * every should-question is answered yes. Text, cancel and scope events go to both the delegate and
 * any search display controller. Control handlers hold only a WeakRef to the bar, so a destroyed
 * bar ignores late events.
 */
#include "Platform/UIKit/UISearchBar.h"

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UISegmentedControl.h"

// Property access by name goes through the same accessors, so setting "text" this way also
// notifies the delegate through setText.
QD_REGISTER_CLASS(UISearchBar, b) {
    b.property("text", &UISearchBar::text, &UISearchBar::setText);
    b.property("placeholder", &UISearchBar::placeholder, &UISearchBar::setPlaceholder);
}

// Default frame: 320 points wide and one row (kHeight) tall.
UISearchBar::UISearchBar() : UISearchBar(CGRectMake(0, 0, 320, kHeight)) {}

UISearchBar::UISearchBar(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.69, 0.74, 0.8, 1));
    field_ = std::make_shared<UITextField>(CGRectZero);
    field_->setBorderStyle(UITextBorderStyleRoundedRect);
    field_->setBackgroundColor(UIColor::whiteColor());
    field_->setFont(UIFont::systemFontOfSize(14));
    field_->setClearButtonMode(UITextFieldViewModeWhileEditing);
    field_->setReturnKeyType(UIReturnKeySearch);
    field_->setEnablesReturnKeyAutomatically(true);
    field_->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    // Makes the bar the field's delegate so that the textField overrides below receive the field's
    // editing messages.
    field_->setDelegate(this);
    // The handlers capture a WeakRef instead of the bar, so the controls they are attached to do
    // not keep the bar alive, and get() returning null skips the call.
    WeakRef<UISearchBar> self(this);
    field_->addActionForControlEvents(
        [self](UIControl*, UIEvent*) {
            if (auto* bar = self.get()) bar->textChanged();
        },
        UIControlEventEditingChanged);
    addSubview(field_);
    // Created here but added as a subview only by setShowsCancelButtonAnimated(true).
    cancelButton_ = UIButton::buttonWithType(UIButtonTypeRoundedRect);
    cancelButton_->setTitleForState("取消", UIControlStateNormal);
    cancelButton_->addActionForControlEvents(
        [self](UIControl*, UIEvent*) {
            if (auto* bar = self.get()) bar->cancelTapped();
        },
        UIControlEventTouchUpInside);
}

void UISearchBar::setText(const std::string& text) {
    // Unchanged text returns early, so setting "abc" twice notifies the delegate only once.
    if (text == field_->text()) return;
    field_->setText(text);
    textChanged();
}

void UISearchBar::setShowsCancelButtonAnimated(bool show, bool) {
    showsCancel_ = show;
    // The superview check keeps a second show from adding the button again.
    if (show && cancelButton_->superviewPointer() != this) addSubview(cancelButton_);
    if (!show) cancelButton_->removeFromSuperview();
    setNeedsLayout();
}

// Builds the control from the titles stored so far and selects segment 0 when there are any, but
// does not add it as a subview; setShowsScopeBar does that.
void UISearchBar::ensureScopeBar() {
    if (scopeBar_) return;
    scopeBar_ = std::make_shared<UISegmentedControl>(scopeTitles_);
    if (!scopeTitles_.empty()) scopeBar_->setSelectedSegmentIndex(0);
    WeakRef<UISearchBar> self(this);
    scopeBar_->addActionForControlEvents(
        [self](UIControl*, UIEvent*) {
            if (auto* bar = self.get()) bar->scopeChanged();
        },
        UIControlEventValueChanged);
}

void UISearchBar::setShowsScopeBar(bool s) {
    showsScope_ = s;
    if (s) ensureScopeBar();
    // scopeBar_ is still null when the bar is hidden before it was ever shown.
    if (scopeBar_) {
        if (s) addSubview(scopeBar_);
        else scopeBar_->removeFromSuperview();
    }
    setNeedsLayout();
}

void UISearchBar::setScopeButtonTitles(std::vector<std::string> titles) {
    scopeTitles_ = std::move(titles);
    if (!scopeBar_) return;
    scopeBar_->removeAllSegments();
    // Each title is appended at the current segment count, so the segments keep the order of the
    // vector.
    for (auto& t : scopeTitles_) scopeBar_->insertSegmentWithTitleAtIndexAnimated(t, scopeBar_->numberOfSegments(), false);
    if (!scopeTitles_.empty()) scopeBar_->setSelectedSegmentIndex(0);
}

// A negative selection (such as none selected) reads as 0, and so does a bar with no scope
// control.
int64_t UISearchBar::selectedScopeButtonIndex() const { return scopeBar_ ? std::max<int64_t>(0, scopeBar_->selectedSegmentIndex()) : 0; }

void UISearchBar::setSelectedScopeButtonIndex(int64_t index) {
    // Creates the control even while it is hidden, so the index is kept for when it is shown.
    ensureScopeBar();
    scopeBar_->setSelectedSegmentIndex(index);
}

void UISearchBar::drawRect(const CGRect&) {
    if (backgroundImage_) backgroundImage_->drawInRect(bounds());
}

// Example with width 320 and the cancel button shown: right starts at 312, the button spans x 252
// to 312, right drops to 246, and the field gets x 8 and width 238. Without the button, the field
// is 304 wide.
void UISearchBar::layoutSubviews() {
    CGRect b = bounds();
    double right = b.size.width - 8;
    if (showsCancel_) {
        cancelButton_->setFrame(CGRectMake(right - kCancelWidth, 7, kCancelWidth, 30));
        right -= kCancelWidth + 6;
    }
    field_->setFrame(CGRectMake(8, 7, std::max<CGFloat>(0, right - 8), 30));
    // The scope bar sits in a second row starting at y 51, matching the doubled height that
    // sizeThatFits reports.
    if (scopeBar_ && showsScope_) scopeBar_->setFrame(CGRectMake(8, kHeight + 7, std::max<CGFloat>(0, b.size.width - 16), 30));
}

void UISearchBar::textChanged() {
    // Holds a strong reference for the whole call, so a callback that drops the bar's last owner
    // cannot free it mid-call.
    auto keep = weak_from_this().lock();
    // The text is read after the change, and the delegate hears first, then the display
    // controller.
    std::string text = field_->text();
    if (auto* d = delegate_.get()) d->searchBarTextDidChange(this, text);
    if (auto* c = display_.get()) c->searchTextDidChange(text);
}

void UISearchBar::cancelTapped() {
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->searchBarCancelButtonClicked(this);
    if (auto* c = display_.get()) c->searchBarCancelled();
}

void UISearchBar::scopeChanged() {
    auto keep = weak_from_this().lock();
    int64_t scope = selectedScopeButtonIndex();
    if (auto* d = delegate_.get()) d->searchBarSelectedScopeButtonIndexDidChange(this, scope);
    if (auto* c = display_.get()) c->searchScopeDidChange(scope);
}

bool UISearchBar::textFieldShouldBeginEditing(UITextField*) {
    auto* d = delegate_.get();
    return !d || d->searchBarShouldBeginEditing(this);
}

void UISearchBar::textFieldDidBeginEditing(UITextField*) {
    auto keep = weak_from_this().lock();
    // Here the display controller hears before the delegate, the reverse of the other
    // notifications.
    if (auto* c = display_.get()) c->searchBarDidBeginEditing();
    if (auto* d = delegate_.get()) d->searchBarTextDidBeginEditing(this);
}

bool UISearchBar::textFieldShouldEndEditing(UITextField*) {
    auto* d = delegate_.get();
    return !d || d->searchBarShouldEndEditing(this);
}

void UISearchBar::textFieldDidEndEditing(UITextField*) {
    if (auto* d = delegate_.get()) d->searchBarTextDidEndEditing(this);
}

bool UISearchBar::textFieldShouldChangeCharactersInRangeReplacementString(UITextField*, NSRange range,
                                                                         const std::string& replacement) {
    auto* d = delegate_.get();
    return !d || d->searchBarShouldChangeTextInRangeReplacementText(this, range, replacement);
}

// The delegate hears of every press of the return key, and the field is always told yes.
bool UISearchBar::textFieldShouldReturn(UITextField*) {
    if (auto* d = delegate_.get()) d->searchBarSearchButtonClicked(this);
    return true;
}
