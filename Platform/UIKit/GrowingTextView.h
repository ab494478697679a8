// A text input that grows with its text: a text view inside a view whose height
// follows the text between a minimum and a maximum number of lines (1 and 3 unless
// set; 0 lines of maximum means no limit). Before each change of height the
// delegate hears willChangeHeight with the new height (so a bar holding the input
// can move first), then the view's frame grows or shrinks downward from its top,
// then didChangeHeight. Changes of text are offered to the delegate first as with
// a text view ("\n" included).
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITextView.h"

class GrowingTextView;

// Optional messages.
class GrowingTextViewDelegate {
public:
    virtual ~GrowingTextViewDelegate() = default;
    virtual bool growingTextViewShouldBeginEditing(GrowingTextView* view) { return true; }
    virtual void growingTextViewDidBeginEditing(GrowingTextView* view) {}
    virtual bool growingTextViewShouldEndEditing(GrowingTextView* view) { return true; }
    virtual void growingTextViewDidEndEditing(GrowingTextView* view) {}
    virtual bool growingTextViewShouldChangeTextInRangeReplacementText(GrowingTextView* view, NSRange range,
                                                                       const std::string& text) {
        return true;
    }
    virtual void growingTextViewDidChange(GrowingTextView* view) {}
    virtual void growingTextViewWillChangeHeight(GrowingTextView* view, double height) {}
    virtual void growingTextViewDidChangeHeight(GrowingTextView* view, double height) {}
};

class GrowingTextView : public UIView, public UITextViewDelegate {
    QD_CLASS(GrowingTextView, UIView)
public:
    GrowingTextView();
    explicit GrowingTextView(const CGRect& frame);

    const std::shared_ptr<UITextView>& textView() const { return textView_; }
    const std::string& text() const { return textView_->text(); }
    void setText(const std::string& text);
    void setFont(std::shared_ptr<UIFont> font);
    int minNumberOfLines() const { return minLines_; }
    void setMinNumberOfLines(int n);
    int maxNumberOfLines() const { return maxLines_; }
    void setMaxNumberOfLines(int n);
    // The height the view wants for its text now (within the limits).
    double fittingHeight() const;
    GrowingTextViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<GrowingTextViewDelegate> d) { delegate_ = std::move(d); }

    bool becomeFirstResponder() override { return textView_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return textView_->resignFirstResponder(); }

    // The text view's messages, passed on.
    bool textViewShouldBeginEditing(UITextView* textView) override;
    void textViewDidBeginEditing(UITextView* textView) override;
    bool textViewShouldEndEditing(UITextView* textView) override;
    void textViewDidEndEditing(UITextView* textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(UITextView* textView, NSRange range,
                                                        const std::string& text) override;
    void textViewDidChange(UITextView* textView) override;

private:
    void fit();

    std::shared_ptr<UITextView> textView_;
    int minLines_ = 1, maxLines_ = 3;
    WeakDelegate<GrowingTextViewDelegate> delegate_;
};
