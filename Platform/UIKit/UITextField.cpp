/*
 * Implements a one-line text field on UIControl. The border style, side views and clear button
 * divide the bounds through the rect methods, layoutSubviews places the subviews in those rects,
 * and drawRect draws the text or the placeholder. Editing starts and ends through the shared
 * keyboard, which is handed the delegate check, the responder change, the state change and the
 * announcements as separate closures. While editing, insertText and deleteBackward send every
 * change through replace, which clamps the range, lets the delegate veto it, applies it and
 * announces it. editing_ and text_ decide which side views show and which rectangle is drawn.
 */
#include "Platform/UIKit/UITextField.h"

#include <algorithm>
#include <cmath>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextEditing.h"
#include "Platform/UIKit/UITouch.h"

QD_REGISTER_CLASS(UITextField, b) {
    b.property("text", &UITextField::text, &UITextField::setText);
    b.property("placeholder", &UITextField::placeholder, &UITextField::setPlaceholder);
    b.property("font", &UITextField::font, &UITextField::setFont);
    b.property("textColor", &UITextField::textColor, &UITextField::setTextColor);
    b.property("textAlignment", &UITextField::textAlignment, &UITextField::setTextAlignment);
    b.property("background", &UITextField::background, &UITextField::setBackground);
    b.property("disabledBackground", &UITextField::disabledBackground, &UITextField::setDisabledBackground);
}

namespace {

CGFloat borderInset(UITextBorderStyle s) {
    switch (s) {
        case UITextBorderStyleLine: return 2;
        case UITextBorderStyleBezel: return 4;
        case UITextBorderStyleRoundedRect: return 8;
        case UITextBorderStyleNone: return 0;
    }
    return 0;
}

}  // namespace

UITextField::UITextField() : UITextField(CGRectZero) {}

// Vertical alignment starts at top, so drawRect uses the text rectangle at its full height. The
// clear button is created here but joins the view hierarchy only when layoutSubviews shows it.
UITextField::UITextField(const CGRect& frame) : UIControl(frame) {
    font_ = UIFont::systemFontOfSize(12);
    textColor_ = UIColor::blackColor();
    setContentVerticalAlignment(UIControlContentVerticalAlignmentTop);
    clearButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    WeakRef<UITextField> self(this);
    // The action captures a weak reference instead of this, so a tap that arrives after the field
    // is gone calls nothing.
    clearButton_->addActionForControlEvents(
        [self](UIControl*, UIEvent*) {
            if (auto* f = self.get()) f->clearTapped();
        },
        UIControlEventTouchUpInside);
}

// ---------------------------------------------------------------- text

void UITextField::setText(const std::string& text) {
    // The caret moves to the end, counted in UTF-16 units. Layout is redone because the clear
    // button is placed only while there is text.
    text_ = text;
    selection_ = NSMakeRange(UITextEditing::length(text_), 0);
    setNeedsLayout();
    setNeedsDisplay();
}

void UITextField::setFont(std::shared_ptr<UIFont> f) {
    font_ = f ? std::move(f) : UIFont::systemFontOfSize(12);
    setNeedsDisplay();
}

void UITextField::setSelectedRange(NSRange range) { selection_ = UITextEditing::clampRange(text_, range); }

void UITextField::setLeftView(std::shared_ptr<UIView> v) {
    // The old view leaves the hierarchy at once; layoutSubviews adds the new one only when its
    // mode shows it.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(v);
    setNeedsLayout();
}

void UITextField::setRightView(std::shared_ptr<UIView> v) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(v);
    setNeedsLayout();
}

void UITextField::postNotification(const char* name) {
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(name, Value(weak_from_this().lock()));
}

// ---------------------------------------------------------------- rectangles and layout

bool UITextField::showsView(UITextFieldViewMode mode) const {
    switch (mode) {
        case UITextFieldViewModeNever: return false;
        case UITextFieldViewModeWhileEditing: return editing_;
        case UITextFieldViewModeUnlessEditing: return !editing_;
        case UITextFieldViewModeAlways: return true;
    }
    return false;
}

CGRect UITextField::leftViewRectForBounds(const CGRect& b) const {
    if (!leftView_) return CGRectZero;
    CGSize s = leftView_->frame().size;
    // Centred vertically and rounded down: with a bounds height of 31 and a view 20 high, y is
    // origin + floor(5.5) = origin + 5.
    return CGRectMake(b.origin.x, b.origin.y + std::floor((b.size.height - s.height) / 2), s.width, s.height);
}

CGRect UITextField::rightViewRectForBounds(const CGRect& b) const {
    if (!rightView_) return CGRectZero;
    CGSize s = rightView_->frame().size;
    return CGRectMake(CGRectGetMaxX(b) - s.width, b.origin.y + std::floor((b.size.height - s.height) / 2), s.width,
                      s.height);
}

// The button sits 4 points left of the right view when that view is shown, otherwise 4 points left
// of the border inset. Example: bounds width 200 with a rounded rect (inset 8) gives right 192, so
// x = 192 - 19 - 4 = 169.
CGRect UITextField::clearButtonRectForBounds(const CGRect& b) const {
    CGFloat right = CGRectGetMaxX(b) - borderInset(borderStyle_);
    if (rightView_ && showsView(rightViewMode_)) right = rightViewRectForBounds(b).origin.x;
    return CGRectMake(right - kClearButtonSize - 4, b.origin.y + std::floor((b.size.height - kClearButtonSize) / 2),
                      kClearButtonSize, kClearButtonSize);
}

// Starts from the border insets (none vertically for the rounded rect), then narrows to clear each
// side view and the clear button that is showing. Example: bounds 200 x 31, line border, clear
// button shown: left 2, top 2, bottom 29, right min(198, 175) = 175, so the rect is 2, 2, 173, 27.
// A negative width or height becomes zero.
CGRect UITextField::textRectForBounds(const CGRect& b) const {
    CGFloat inset = borderInset(borderStyle_);
    CGFloat left = b.origin.x + inset, right = CGRectGetMaxX(b) - inset;
    CGFloat top = b.origin.y + (borderStyle_ == UITextBorderStyleRoundedRect ? 0 : inset);
    CGFloat bottom = CGRectGetMaxY(b) - (borderStyle_ == UITextBorderStyleRoundedRect ? 0 : inset);
    if (leftView_ && showsView(leftViewMode_)) left = std::max(left, CGRectGetMaxX(leftViewRectForBounds(b)));
    if (rightView_ && showsView(rightViewMode_)) right = std::min(right, rightViewRectForBounds(b).origin.x);
    if (!text_.empty() && showsView(clearButtonMode_)) right = std::min(right, clearButtonRectForBounds(b).origin.x);
    return CGRectMake(left, top, std::max<CGFloat>(0, right - left), std::max<CGFloat>(0, bottom - top));
}

void UITextField::layoutSubviews() {
    CGRect b = bounds();
    // Hiding removes a view only while it is still this field's subview, so a view moved elsewhere
    // is left alone. Showing sets the frame and adds the view only if it is not already a subview.
    auto place = [this](const std::shared_ptr<UIView>& v, bool shown, const CGRect& r) {
        if (!v) return;
        if (!shown) {
            if (v->superviewPointer() == this) v->removeFromSuperview();
            return;
        }
        v->setFrame(r);
        if (v->superviewPointer() != this) addSubview(v);
    };
    place(leftView_, showsView(leftViewMode_), leftViewRectForBounds(b));
    place(rightView_, showsView(rightViewMode_), rightViewRectForBounds(b));
    place(clearButton_, !text_.empty() && showsView(clearButtonMode_), clearButtonRectForBounds(b));
}

void UITextField::drawTextInRect(const CGRect& rect) {
    std::string shown = text_;
    // One bullet per UTF-16 unit, so a character made of a surrogate pair shows as two bullets.
    if (isSecureTextEntry()) {
        shown.clear();
        for (size_t i = 0, n = UITextEditing::length(text_); i < n; ++i) shown += "\u25CF";
    }
    drawInRectWithFontLineBreakModeAlignment(shown, rect, *font_, UILineBreakModeTailTruncation, alignment_);
}

void UITextField::drawPlaceholderInRect(const CGRect& rect) {
    drawInRectWithFontLineBreakModeAlignment(placeholder_, rect, *font_, UILineBreakModeTailTruncation, alignment_);
}

void UITextField::drawRect(const CGRect&) {
    CGRect b = bounds();
    // The disabled image replaces the normal one only when the field is disabled and that image is
    // set; if the chosen image is null, nothing is drawn under the text.
    auto image = isEnabled() || !disabledBackground_ ? background_ : disabledBackground_;
    if (image) image->drawInRect(borderRectForBounds(b));
    // The placeholder has a rectangle of its own (the text's by default), taken from
    // the bounds like the text's.
    CGRect r = text_.empty() ? placeholderRectForBounds(b) : editing_ ? editingRectForBounds(b) : textRectForBounds(b);
    // One line, placed by the vertical alignment.
    double line = std::ceil(font_->lineHeight());
    // Center places the one-line strip at floor((height - line) / 2): a rect 27 high and a line
    // height of 14.3, rounded up to 15, give an offset of 6. Top, the default, leaves the
    // rectangle as it is.
    if (contentVerticalAlignment() == UIControlContentVerticalAlignmentCenter)
        r = CGRectMake(r.origin.x, r.origin.y + std::floor((r.size.height - line) / 2), r.size.width, line);
    else if (contentVerticalAlignment() == UIControlContentVerticalAlignmentBottom)
        r = CGRectMake(r.origin.x, CGRectGetMaxY(r) - line, r.size.width, line);
    if (text_.empty()) {
        // The placeholder is grey unless a subclass sets its own colour.
        UIColor::colorWithWhiteAlpha(0.7, 1)->set();
        drawPlaceholderInRect(r);
    } else {
        if (textColor_) textColor_->set();
        drawTextInRect(r);
    }
}

// ---------------------------------------------------------------- first responder

bool UITextField::canBecomeFirstResponder() const { return isEnabled() && window(); }

// When already first responder this returns true at once, so a second call neither asks the
// delegate again nor clears the text.
bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // The keyboard receives four closures: the delegate's should-begin, the responder change in
    // UIControl, the state change and the announcements. When and whether each one runs is decided
    // by UIKeyboard.
    return UIKeyboard::sharedKeyboard()->beginEditing(
        this, {[this] {
                   auto* d = delegate_.get();
                   return !d || d->textFieldShouldBeginEditing(this);
               },
               [this] { return UIControl::becomeFirstResponder(); },
               [this] {
                   editing_ = true;
                   // This clear is silent: there is no should-change, no editing-changed event and
                   // no change notification.
                   if (clearsOnBeginEditing_) text_.clear();
                   selection_ = NSMakeRange(UITextEditing::length(text_), 0);
                   setNeedsLayout();
                   setNeedsDisplay();
               },
               [this] {
                   if (auto* d = delegate_.get()) d->textFieldDidBeginEditing(this);
                   sendEvents(UIControlEventEditingDidBegin, nullptr);
                   postNotification(UITextFieldTextDidBeginEditingNotification);
               }});
}

bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return UIControl::resignFirstResponder();
    return UIKeyboard::sharedKeyboard()->endEditing(
        this, {[this] {
                   auto* d = delegate_.get();
                   return !d || d->textFieldShouldEndEditing(this);
               },
               [this] { return UIControl::resignFirstResponder(); },
               [this] {
                   // The selection stays as it was. Layout is redone because the side views and
                   // the clear button may depend on the editing mode.
                   editing_ = false;
                   setNeedsLayout();
                   setNeedsDisplay();
               },
               [this] {
                   if (auto* d = delegate_.get()) d->textFieldDidEndEditing(this);
                   sendEvents(UIControlEventEditingDidEnd, nullptr);
                   postNotification(UITextFieldTextDidEndEditingNotification);
               }});
}

void UITextField::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // Whether the touch ended inside is read before the base class runs. keep holds the field
    // alive while the base class sends its control events, whose targets may release it.
    bool inside = !touches.empty() && CGRectContainsPoint(bounds(), touches.front()->locationInView(this));
    auto keep = weak_from_this().lock();
    UIControl::touchesEnded(touches, event);
    if (inside && !editing_ && isEnabled()) becomeFirstResponder();
}

// ---------------------------------------------------------------- key input

void UITextField::replace(NSRange range, const std::string& replacement) {
    // The delegate sees the clamped range, which is the range that will actually be replaced.
    range = UITextEditing::clampRange(text_, range);
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get(); d && !d->textFieldShouldChangeCharactersInRangeReplacementString(this, range, replacement))
        return;
    UITextEditing::applyEdit(text_, selection_, range, replacement);
    setNeedsLayout();
    setNeedsDisplay();
    sendEvents(UIControlEventEditingChanged, nullptr);
    postNotification(UITextFieldTextDidChangeNotification);
}

void UITextField::insertText(const std::string& text) {
    if (!editing_) return;
    // Only the exact string "\n" counts as the return key, and it is never inserted. Pasted text
    // that contains a line break among other characters is inserted like any other text.
    if (text == "\n") {
        auto keep = weak_from_this().lock();
        bool ok = true;
        if (auto* d = delegate_.get()) ok = d->textFieldShouldReturn(this);
        // Even when the delegate agrees, editing ends only if some target listens for
        // EditingDidEndOnExit.
        if (ok && (allControlEvents() & UIControlEventEditingDidEndOnExit)) {
            sendEvents(UIControlEventEditingDidEndOnExit, nullptr);
            resignFirstResponder();
        }
        return;
    }
    replace(selection_, text);
}

void UITextField::deleteBackward() {
    if (!editing_) return;
    NSRange r = UITextEditing::rangeForDeleteBackward(text_, selection_);
    if (r.length == 0) return;
    replace(r, "");
}

void UITextField::clearTapped() {
    auto keep = weak_from_this().lock();
    // The delegate is asked before editing begins, so a refusal neither clears the text nor starts
    // editing.
    if (auto* d = delegate_.get(); d && !d->textFieldShouldClear(this)) return;
    if (!editing_ && !becomeFirstResponder()) return;
    // With clearsOnBeginEditing set, starting to edit has already emptied the text, so this
    // returns without sending the change event.
    if (text_.empty()) return;
    // Clearing skips should-change, but unlike setText it sends the editing-changed event and the
    // change notification.
    text_.clear();
    selection_ = NSMakeRange(0, 0);
    setNeedsLayout();
    setNeedsDisplay();
    sendEvents(UIControlEventEditingChanged, nullptr);
    postNotification(UITextFieldTextDidChangeNotification);
}
