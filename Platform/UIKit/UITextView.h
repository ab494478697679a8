// A scrolling, multi-line text input (or a read-only text when not editable). It
// begins and ends editing like a text field, with its own delegate messages and
// notifications (UITextViewTextDidBeginEditingNotification, ...DidChange...,
// ...DidEnd...): every change from the keyboard is offered to
// textViewShouldChangeTextInRangeReplacementText first ("\n" is a line break
// here, which the delegate may refuse and use as "send"), then applied, reported
// with textViewDidChange and posted. Setting the text from code tells nobody.
//
// The text is laid out with word wrap inside an inset of 8 points; the content
// size follows it, so a view can grow with its text. While it edits, the view keeps the
// caret's line in sight: after each change of the text or of the selection, when editing
// begins and when the view's size changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UITextInputTraits.h"

class UITextView;

inline constexpr const char* UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

enum UIDataDetectorTypes : unsigned {
    UIDataDetectorTypePhoneNumber = 1 << 0,
    UIDataDetectorTypeLink = 1 << 1,
    UIDataDetectorTypeAddress = 1 << 2,
    UIDataDetectorTypeCalendarEvent = 1 << 3,
    UIDataDetectorTypeNone = 0,
    UIDataDetectorTypeAll = ~0u,
};

// Optional messages (and the scroll view's).
class UITextViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(UITextView* textView) { return true; }
    virtual void textViewDidBeginEditing(UITextView* textView) {}
    virtual bool textViewShouldEndEditing(UITextView* textView) { return true; }
    virtual void textViewDidEndEditing(UITextView* textView) {}
    virtual bool textViewShouldChangeTextInRangeReplacementText(UITextView* textView, NSRange range,
                                                                const std::string& text) {
        return true;
    }
    virtual void textViewDidChange(UITextView* textView) {}
    virtual void textViewDidChangeSelection(UITextView* textView) {}
};

class UITextView : public UIScrollView, public UIKeyInput {
    QD_CLASS(UITextView, UIScrollView)
public:
    static constexpr double kTextInset = 8;

    UITextView();
    explicit UITextView(const CGRect& frame);

    const std::string& text() const { return text_; }
    virtual void setText(const std::string& text);
    // Never null: setting null gives the system font of 12 points.
    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> f);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> c) { textColor_ = std::move(c); setNeedsDisplay(); }
    UITextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(UITextAlignment a) { alignment_ = a; setNeedsDisplay(); }
    bool isEditable() const { return editable_; }
    void setEditable(bool e);
    unsigned dataDetectorTypes() const { return dataDetectorTypes_; }
    void setDataDetectorTypes(unsigned t) { dataDetectorTypes_ = t; }
    NSRange selectedRange() const { return selection_; }
    void setSelectedRange(NSRange range);
    // Scrolls so that the line of the range's start shows, with the inset around it.
    void scrollRangeToVisible(NSRange range);
    // The height the text takes at the view's width, insets included.
    double textHeight() const;

    UITextViewDelegate* delegate() const { return textDelegate_.get(); }
    void setDelegate(WeakDelegate<UITextViewDelegate> d);
    std::shared_ptr<UIView> inputView() const override { return keyInputView(); }
    std::shared_ptr<UIView> inputAccessoryView() const override { return keyInputAccessoryView(); }
    bool isEditing() const { return editing_; }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    bool hasText() const override { return !text_.empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    void replace(NSRange range, const std::string& replacement);
    // The text ends in a line break and the wrapped lines have no line after it.
    bool endsInBlankLineUnmeasured(const std::vector<TextLine>& wrapped) const;
    // The wrapped line (from 0) on which the location, in UTF-16 units, stands.
    size_t lineOfUnit(size_t location) const;
    void scrollCaretToVisible();
    void updateContentSize();
    void postNotification(const char* name);

    std::string text_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    UITextAlignment alignment_ = UITextAlignmentLeft;
    bool editable_ = true, editing_ = false;
    unsigned dataDetectorTypes_ = UIDataDetectorTypeNone;
    NSRange selection_{};
    WeakDelegate<UITextViewDelegate> textDelegate_;
    double laidOutWidth_ = -1;
    // The size the caret was last brought into sight in.
    CGSize caretShownInSize_{-1, -1};
};
