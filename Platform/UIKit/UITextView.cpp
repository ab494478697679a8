/*
 * Implements a multi-line text editor on UIScrollView. The content height comes from wrapping the
 * whole text at the bounds width minus the insets, and it is measured again when the text, the
 * font or the width changes. The caret is kept in sight by finding its wrapped line and scrolling
 * to that line. Each typed change goes through replace: clamp, delegate veto, apply, resize,
 * scroll to the caret, then didChange and the notification. laidOutWidth_ and caretShownInSize_
 * record the sizes last handled, so layoutSubviews redoes only the work a size change needs.
 */
#include "Platform/UIKit/UITextView.h"

#include <algorithm>
#include <cmath>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UITextEditing.h"
#include "Platform/UIKit/UITouch.h"

QD_REGISTER_CLASS(UITextView, b) {
    b.property("text", &UITextView::text, &UITextView::setText);
    b.property("editable", &UITextView::isEditable, &UITextView::setEditable);
}

UITextView::UITextView() : UITextView(CGRectZero) {}

UITextView::UITextView(const CGRect& frame) : UIScrollView(frame) {
    font_ = UIFont::systemFontOfSize(12);
    textColor_ = UIColor::blackColor();
    setBackgroundColor(UIColor::whiteColor());
    updateContentSize();
}

void UITextView::setDelegate(WeakDelegate<UITextViewDelegate> d) {
    // The same object also serves as the scroll view's delegate, converted to the scroll delegate
    // type.
    UIScrollView::setDelegate(WeakDelegate<UIScrollViewDelegate>(d));
    textDelegate_ = std::move(d);
}

void UITextView::setText(const std::string& text) {
    text_ = text;
    selection_ = NSMakeRange(UITextEditing::length(text_), 0);
    updateContentSize();
    setNeedsDisplay();
    if (editing_) scrollCaretToVisible();
}

void UITextView::setFont(std::shared_ptr<UIFont> f) {
    font_ = f ? std::move(f) : UIFont::systemFontOfSize(12);
    updateContentSize();
    setNeedsDisplay();
}

void UITextView::setEditable(bool e) {
    editable_ = e;
    if (!e && isFirstResponder()) resignFirstResponder();
}

void UITextView::setSelectedRange(NSRange range) {
    selection_ = UITextEditing::clampRange(text_, range);
    if (editing_) scrollCaretToVisible();
}

// True when the text ends in a line break and the measurer's last line starts before the end. For
// "ab\n" with one line starting at byte 0, 0 < 3 adds a line; a measured empty line starting at
// byte 3 adds nothing.
bool UITextView::endsInBlankLineUnmeasured(const std::vector<TextLine>& wrapped) const {
    return !text_.empty() && text_.back() == '\n' && (wrapped.empty() || wrapped.back().begin < text_.size());
}

double UITextView::textHeight() const {
    double width = std::max(0.0, bounds().size.width - 2 * kTextInset);
    double lines = 1;
    if (!text_.empty() && width > 0) {
        auto wrapped = TextMeasurer::shared().wrap(text_, *font_, width, UILineBreakModeWordWrap);
        lines = std::max<double>(1, double(wrapped.size()));
        // A line break at the very end starts a new, empty line (where the measurer has not
        // already given it as a line of its own).
        if (endsInBlankLineUnmeasured(wrapped)) lines += 1;
    }
    // Example: 3 lines at a line height of 15.5 give ceil(46.5) = 47 points plus both insets.
    // Empty text or zero width counts as one line.
    return std::ceil(lines * font_->lineHeight()) + 2 * kTextInset;
}

void UITextView::updateContentSize() {
    laidOutWidth_ = bounds().size.width;
    setContentSize({bounds().size.width, textHeight()});
}

void UITextView::layoutSubviews() {
    const CGSize size = bounds().size;
    // Only a change of width wraps the text again; a change of height alone leaves the content
    // size as it is.
    if (size.width != laidOutWidth_) updateContentSize();
    // A view that grows or shrinks while it edits (a growing input, a screen resized for the
    // keyboard) still shows the caret.
    if (editing_ && size != caretShownInSize_) scrollCaretToVisible();
}

size_t UITextView::lineOfUnit(size_t location) const {
    const double width = std::max(0.0, bounds().size.width - 2 * kTextInset);
    if (text_.empty() || width <= 0) return 0;
    // The byte where the location starts, found in the lines of the whole text (a prefix alone
    // may wrap its last word otherwise).
    const size_t byte = NSString::fromUTF16(NSString::toUTF16(text_).substr(0, location)).size();
    auto wrapped = TextMeasurer::shared().wrap(text_, *font_, width, UILineBreakModeWordWrap);
    if (wrapped.empty()) return 0;
    // After a line break at the very end the caret stands on a new, empty line.
    if (byte >= text_.size() && endsInBlankLineUnmeasured(wrapped)) return wrapped.size();
    size_t line = 0;
    for (size_t i = 1; i < wrapped.size() && wrapped[i].begin <= byte; ++i) line = i;
    return line;
}

void UITextView::scrollRangeToVisible(NSRange range) {
    range = UITextEditing::clampRange(text_, range);
    const double lineHeight = font_->lineHeight();
    const double top = kTextInset + double(lineOfUnit(range.location)) * lineHeight;
    scrollRectToVisibleAnimated(CGRectMake(0, top - kTextInset, bounds().size.width, lineHeight + 2 * kTextInset), false);
}

void UITextView::scrollCaretToVisible() {
    caretShownInSize_ = bounds().size;
    scrollRangeToVisible(selection_);
}

// Wraps by word, as textHeight measures, over the content height, so the drawn lines match the
// content size.
void UITextView::drawRect(const CGRect&) {
    CGRect b = bounds();
    CGRect r = CGRectMake(kTextInset, kTextInset, std::max<CGFloat>(0, b.size.width - 2 * kTextInset),
                          std::max<CGFloat>(0, contentSize().height - 2 * kTextInset));
    if (textColor_) textColor_->set();
    drawInRectWithFontLineBreakModeAlignment(text_, r, *font_, UILineBreakModeWordWrap, alignment_);
}

void UITextView::postNotification(const char* name) {
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(name, Value(weak_from_this().lock()));
}

bool UITextView::canBecomeFirstResponder() const { return editable_ && window(); }

// When already first responder this returns true without asking the delegate again. Only the
// delegate call and the notification announce the start; no control events are sent.
bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    return UIKeyboard::sharedKeyboard()->beginEditing(
        this, {[this] {
                   auto* d = textDelegate_.get();
                   return !d || d->textViewShouldBeginEditing(this);
               },
               [this] { return UIScrollView::becomeFirstResponder(); },
               [this] {
                   editing_ = true;
                   // Beginning always puts the caret at the end of the text and scrolls to it.
                   selection_ = NSMakeRange(UITextEditing::length(text_), 0);
                   scrollCaretToVisible();
               },
               [this] {
                   if (auto* d = textDelegate_.get()) d->textViewDidBeginEditing(this);
                   postNotification(UITextViewTextDidBeginEditingNotification);
               }});
}

bool UITextView::resignFirstResponder() {
    if (!isFirstResponder()) return UIScrollView::resignFirstResponder();
    return UIKeyboard::sharedKeyboard()->endEditing(
        this, {[this] {
                   auto* d = textDelegate_.get();
                   return !d || d->textViewShouldEndEditing(this);
               },
               [this] { return UIScrollView::resignFirstResponder(); }, [this] { editing_ = false; },
               [this] {
                   if (auto* d = textDelegate_.get()) d->textViewDidEndEditing(this);
                   postNotification(UITextViewTextDidEndEditingNotification);
               }});
}

void UITextView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    // The base class is not called. A tap starts editing only when it ends inside an editable view
    // that is not yet editing.
    if (touches.empty() || editing_ || !editable_) return;
    if (CGRectContainsPoint(bounds(), touches.front()->locationInView(this))) becomeFirstResponder();
}

void UITextView::replace(NSRange range, const std::string& replacement) {
    range = UITextEditing::clampRange(text_, range);
    auto keep = weak_from_this().lock();
    // A veto leaves everything untouched. Otherwise the content size is measured again before the
    // scroll, so the caret's line is found in the new text.
    if (auto* d = textDelegate_.get(); d && !d->textViewShouldChangeTextInRangeReplacementText(this, range, replacement))
        return;
    UITextEditing::applyEdit(text_, selection_, range, replacement);
    updateContentSize();
    setNeedsDisplay();
    // The caret stays in sight as the text grows or shrinks.
    scrollCaretToVisible();
    if (auto* d = textDelegate_.get()) d->textViewDidChange(this);
    postNotification(UITextViewTextDidChangeNotification);
}

void UITextView::insertText(const std::string& text) {
    // A "\n" is inserted as ordinary text; this view has no return-key handling.
    if (editing_) replace(selection_, text);
}

void UITextView::deleteBackward() {
    if (!editing_) return;
    NSRange r = UITextEditing::rangeForDeleteBackward(text_, selection_);
    if (r.length > 0) replace(r, "");
}
