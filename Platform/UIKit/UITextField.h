// A one-line text input. A tap (or becomeFirstResponder) starts editing when the
// delegate agrees: the keyboard comes up (will-show is posted first), then the
// delegate hears did-begin, the editing-did-begin event is sent and
// UITextFieldTextDidBeginEditingNotification posted. Keys reach it through the
// keyboard: every change is offered to the delegate first (range in UTF-16 units,
// replacement text) and, when accepted, applied at the caret, sent as
// editing-changed and posted as UITextFieldTextDidChangeNotification. The return
// key asks should-return; when the delegate agrees the editing-did-end-on-exit
// event is sent (and editing ends when someone listens to it). The clear button
// asks should-clear. Ending asks should-end (unless forced by endEditing); the
// keyboard then posts will-hide (unless another text input takes over), and the
// delegate hears did-end, editing-did-end is sent and
// UITextFieldTextDidEndEditingNotification posted.
// Setting the text from code tells nobody.
//
// Layout: the border style insets the text (line and bezel 2 and 4 points,
// rounded rectangle 8 horizontally); the left and right views (by their modes) and
// the clear button take room at the sides. Drawing goes through drawTextInRect and
// drawPlaceholderInRect (subclasses may replace them).
#pragma once

#include <memory>
#include <string>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UITextInputTraits.h"
#include "Platform/UIKit/WeakDelegate.h"

class UITextField;
class UIImage;
class UIButton;

inline constexpr const char* UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

enum UITextBorderStyle {
    UITextBorderStyleNone = 0,
    UITextBorderStyleLine = 1,
    UITextBorderStyleBezel = 2,
    UITextBorderStyleRoundedRect = 3,
};

enum UITextFieldViewMode {
    UITextFieldViewModeNever = 0,
    UITextFieldViewModeWhileEditing = 1,
    UITextFieldViewModeUnlessEditing = 2,
    UITextFieldViewModeAlways = 3,
};

// Optional messages.
class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField* textField) { return true; }
    virtual void textFieldDidBeginEditing(UITextField* textField) {}
    virtual bool textFieldShouldEndEditing(UITextField* textField) { return true; }
    virtual void textFieldDidEndEditing(UITextField* textField) {}
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                        const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(UITextField* textField) { return true; }
    virtual bool textFieldShouldReturn(UITextField* textField) { return true; }
};

class UITextField : public UIControl, public UIKeyInput {
    QD_CLASS(UITextField, UIControl)
public:
    static constexpr double kClearButtonSize = 19;

    UITextField();
    explicit UITextField(const CGRect& frame);

    // ---- text
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& p) { placeholder_ = p; setNeedsDisplay(); }
    // Never null: setting null gives the system font of 12 points.
    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> f);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> c) { textColor_ = std::move(c); setNeedsDisplay(); }
    UITextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(UITextAlignment a) { alignment_ = a; setNeedsDisplay(); }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool a) { adjustsFontSize_ = a; }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double s) { minimumFontSize_ = s; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool c) { clearsOnBeginEditing_ = c; }
    // The caret (an empty range) or the selection, in UTF-16 units.
    NSRange selectedRange() const { return selection_; }
    void setSelectedRange(NSRange range);

    // ---- look
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle s) { borderStyle_ = s; setNeedsLayout(); setNeedsDisplay(); }
    const std::shared_ptr<UIImage>& background() const { return background_; }
    void setBackground(std::shared_ptr<UIImage> image) { background_ = std::move(image); setNeedsDisplay(); }
    const std::shared_ptr<UIImage>& disabledBackground() const { return disabledBackground_; }
    void setDisabledBackground(std::shared_ptr<UIImage> image) { disabledBackground_ = std::move(image); setNeedsDisplay(); }
    UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(UITextFieldViewMode m) { clearButtonMode_ = m; setNeedsLayout(); }
    const std::shared_ptr<UIView>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<UIView> v);
    UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(UITextFieldViewMode m) { leftViewMode_ = m; setNeedsLayout(); }
    const std::shared_ptr<UIView>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<UIView> v);
    UITextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(UITextFieldViewMode m) { rightViewMode_ = m; setNeedsLayout(); }
    // The clear button (shown by the clear-button mode while there is text).
    const std::shared_ptr<UIButton>& clearButton() const { return clearButton_; }

    // ---- rectangles (subclasses may move them)
    virtual CGRect borderRectForBounds(const CGRect& bounds) const { return bounds; }
    virtual CGRect textRectForBounds(const CGRect& bounds) const;
    virtual CGRect placeholderRectForBounds(const CGRect& bounds) const { return textRectForBounds(bounds); }
    virtual CGRect editingRectForBounds(const CGRect& bounds) const { return textRectForBounds(bounds); }
    virtual CGRect clearButtonRectForBounds(const CGRect& bounds) const;
    virtual CGRect leftViewRectForBounds(const CGRect& bounds) const;
    virtual CGRect rightViewRectForBounds(const CGRect& bounds) const;
    // Drawing hooks: the text (bullets for secure entry) and the placeholder.
    virtual void drawTextInRect(const CGRect& rect);
    virtual void drawPlaceholderInRect(const CGRect& rect);
    void drawRect(const CGRect& rect) override;
    void layoutSubviews() override;

    // ---- editing
    bool isEditing() const { return editing_; }
    UITextFieldDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UITextFieldDelegate> d) { delegate_ = std::move(d); }
    void setSecureTextEntry(bool s) override {
        UIKeyInput::setSecureTextEntry(s);
        setNeedsDisplay();
    }
    std::shared_ptr<UIView> inputView() const override { return keyInputView(); }
    std::shared_ptr<UIView> inputAccessoryView() const override { return keyInputAccessoryView(); }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // ---- key input
    bool hasText() const override { return !text_.empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    void replace(NSRange range, const std::string& replacement);
    bool showsView(UITextFieldViewMode mode) const;
    void clearTapped();
    void postNotification(const char* name);

    std::string text_, placeholder_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    UITextAlignment alignment_ = UITextAlignmentLeft;
    bool adjustsFontSize_ = false, clearsOnBeginEditing_ = false;
    double minimumFontSize_ = 0;
    NSRange selection_{};
    UITextBorderStyle borderStyle_ = UITextBorderStyleNone;
    std::shared_ptr<UIImage> background_, disabledBackground_;
    UITextFieldViewMode clearButtonMode_ = UITextFieldViewModeNever;
    std::shared_ptr<UIView> leftView_, rightView_;
    UITextFieldViewMode leftViewMode_ = UITextFieldViewModeNever, rightViewMode_ = UITextFieldViewModeNever;
    std::shared_ptr<UIButton> clearButton_;
    bool editing_ = false;
    WeakDelegate<UITextFieldDelegate> delegate_;
};
