/*
 * Keeps a placeholder label in step with the view's text. The constructor subscribes to
 * text-change notifications through a weak reference, and the destructor ends that subscription.
 * drawRect builds the label once, refreshes its text when needed and keeps it behind the text.
 * textChanged and drawRect both find the label by its tag and set its alpha.
 */
#include "Libraries/QDUI/Views/QDTextView.h"

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTextView)

namespace {

constexpr double kTextViewPlaceholderInset = 8;

}  // namespace

QDTextView::QDTextView(const CGRect& frame) : UITextView(frame) {
    // Starts with an empty placeholder, so drawRect builds no label until a real placeholder is
    // set.
    setPlaceholder("");
    setPlaceholderColor(UIColor::lightGrayColor());
    // Any sender: the view reacts to every text view's changes and compares its own text.
    textChangeObservation_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        UITextViewTextDidChangeNotification, Value(), [weak = WeakRef<QDTextView>(this)](const auto& notification) {
            // The weak reference keeps the observation from holding the view alive; a notification
            // arriving after destruction does nothing.
            if (auto* self = weak.get()) self->textChanged(notification);
        });
}

// Ends the observation made in the constructor, so the block is no longer called for this view.
QDTextView::~QDTextView() { NSNotificationCenter::defaultCenter()->removeObserver(textChangeObservation_); }

void QDTextView::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    // The label's text is only refreshed in drawRect, so a redraw is requested.
    setNeedsDisplay();
}

void QDTextView::setText(const std::string& text) {
    UITextView::setText(text);
    // Runs the same check as typing does, so text set in code also shows or hides the placeholder.
    textChanged(nullptr);
}

void QDTextView::textChanged(const std::shared_ptr<NSNotification>&) {
    if (placeholder_.empty()) return;
    // Before the first drawing no view has the tag, so nothing changes.
    if (auto label = viewWithTag(kPlaceHolderLabelTag)) label->setAlpha(text().empty() ? 1 : 0);
}

void QDTextView::drawRect(const CGRect& rect) {
    if (!placeholder_.empty()) {
        if (!placeHolderLabel_) {
            const double inset = kTextViewPlaceholderInset;
            // For example, bounds 320 wide gives a label at (8, 8) that is 304 wide; the zero
            // height is filled in by sizeToFit below.
            placeHolderLabel_ = std::make_shared<UILabel>(CGRectMake(inset, inset, bounds().size.width - 2 * inset, 0));
            placeHolderLabel_->setLineBreakMode(UILineBreakModeWordWrap);
            placeHolderLabel_->setNumberOfLines(0);
            placeHolderLabel_->setFont(font());
            placeHolderLabel_->setBackgroundColor(UIColor::clearColor());
            placeHolderLabel_->setTextColor(placeholderColor_);
            // Starts hidden; the check after this block reveals it while the text is empty.
            placeHolderLabel_->setAlpha(0);
            placeHolderLabel_->setTag(kPlaceHolderLabelTag);
            addSubview(placeHolderLabel_);
        }
        // Drawing runs for every frame: the label changes only when something did, so
        // that an unchanged view does not ask for the next frame.
        if (placeHolderLabel_->text() != placeholder_ || placeHolderLabel_->frame().size.height == 0) {
            placeHolderLabel_->setText(placeholder_);
            placeHolderLabel_->sizeToFit();
        }
        // Keeps the label behind the typed text; it is only reordered when it is not already
        // first, so an unchanged view is left alone.
        if (subviews().front() != placeHolderLabel_) sendSubviewToBack(placeHolderLabel_);
    }
    // Also reveals the label on drawing, so a view that starts empty shows the placeholder without
    // any text-change notification.
    if (text().empty() && !placeholder_.empty())
        if (auto label = viewWithTag(kPlaceHolderLabelTag); label && label->alpha() != 1) label->setAlpha(1);
    UITextView::drawRect(rect);
}
