/*
 * Puts a non-scrolling text view inside this view, sized to fill it and resizing with it. The text
 * view reports to this view, which passes its messages on to its own delegate. Each change of
 * text, font or line limits, and each edit, runs fit. fit computes the wanted height and, only
 * when it differs from the frame, sends willChangeHeight, sets the frame, then sends
 * didChangeHeight.
 */
#include "Platform/UIKit/GrowingTextView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(GrowingTextView)

GrowingTextView::GrowingTextView() : GrowingTextView(CGRectZero) {}

GrowingTextView::GrowingTextView(const CGRect& frame) : UIView(frame) {
    textView_ = std::make_shared<UITextView>(bounds());
    textView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    textView_->setScrollEnabled(false);
    textView_->setShowsHorizontalScrollIndicator(false);
    textView_->setDelegate(this);
    addSubview(textView_);
    setBackgroundColor(UIColor::whiteColor());
}

void GrowingTextView::setText(const std::string& text) {
    textView_->setText(text);
    fit();
}

void GrowingTextView::setFont(std::shared_ptr<UIFont> font) {
    textView_->setFont(std::move(font));
    fit();
}

void GrowingTextView::setMinNumberOfLines(int n) {
    minLines_ = std::max(1, n);
    fit();
}

void GrowingTextView::setMaxNumberOfLines(int n) {
    maxLines_ = std::max(0, n);
    fit();
}

double GrowingTextView::fittingHeight() const {
    double line = textView_->font()->lineHeight();
    double inset = 2 * UITextView::kTextInset;
    // The floor: the minimum lines' height rounded up, plus the inset at top and bottom; a line
    // height of 17.5 and 1 line give 18 plus twice the inset.
    double lo = std::ceil(minLines_ * line) + inset;
    double wanted = std::max(lo, textView_->textHeight());
    // The cap is never below the floor, so a minimum of 3 with a maximum of 2 gives the 3-line
    // height.
    if (maxLines_ > 0) wanted = std::min(wanted, std::max(lo, std::ceil(maxLines_ * line) + inset));
    return wanted;
}

void GrowingTextView::fit() {
    double h = fittingHeight();
    // Scrolling only once the text is taller than the largest height.
    textView_->setScrollEnabled(textView_->textHeight() > h);
    CGRect f = frame();
    // An unchanged height sends no messages.
    if (h == f.size.height) return;
    // Holds the view while the delegate runs, in case a callback drops its last owner.
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->growingTextViewWillChangeHeight(this, h);
    // The frame is read again because the delegate may have moved the view; only the height
    // changes, so the top stays put.
    f = frame();
    f.size.height = h;
    setFrame(f);
    if (auto* d = delegate_.get()) d->growingTextViewDidChangeHeight(this, h);
}

bool GrowingTextView::textViewShouldBeginEditing(UITextView*) {
    auto* d = delegate_.get();
    // Without a delegate, every "should" message answers yes.
    return !d || d->growingTextViewShouldBeginEditing(this);
}

void GrowingTextView::textViewDidBeginEditing(UITextView*) {
    if (auto* d = delegate_.get()) d->growingTextViewDidBeginEditing(this);
}

bool GrowingTextView::textViewShouldEndEditing(UITextView*) {
    auto* d = delegate_.get();
    return !d || d->growingTextViewShouldEndEditing(this);
}

void GrowingTextView::textViewDidEndEditing(UITextView*) {
    if (auto* d = delegate_.get()) d->growingTextViewDidEndEditing(this);
}

bool GrowingTextView::textViewShouldChangeTextInRangeReplacementText(UITextView*, NSRange range,
                                                                     const std::string& text) {
    auto* d = delegate_.get();
    return !d || d->growingTextViewShouldChangeTextInRangeReplacementText(this, range, text);
}

void GrowingTextView::textViewDidChange(UITextView*) {
    // The height is fitted before the delegate hears of the change, so it already sees the new
    // frame.
    fit();
    if (auto* d = delegate_.get()) d->growingTextViewDidChange(this);
}
