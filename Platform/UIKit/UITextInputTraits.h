// What a text input asks of the keyboard: the kind of keys, the return key's
// title, secure entry, capitalisation and correction. Text fields and text views
// hold one each; the keyboard reads it from the first responder.
#pragma once

#include <memory>
#include <string>

enum UIKeyboardType {
    UIKeyboardTypeDefault = 0,
    UIKeyboardTypeASCIICapable = 1,
    UIKeyboardTypeNumbersAndPunctuation = 2,
    UIKeyboardTypeURL = 3,
    UIKeyboardTypeNumberPad = 4,
    UIKeyboardTypePhonePad = 5,
    UIKeyboardTypeNamePhonePad = 6,
    UIKeyboardTypeEmailAddress = 7,
    UIKeyboardTypeDecimalPad = 8,
};

enum UIReturnKeyType {
    UIReturnKeyDefault = 0,
    UIReturnKeyGo = 1,
    UIReturnKeyGoogle = 2,
    UIReturnKeyJoin = 3,
    UIReturnKeyNext = 4,
    UIReturnKeyRoute = 5,
    UIReturnKeySearch = 6,
    UIReturnKeySend = 7,
    UIReturnKeyYahoo = 8,
    UIReturnKeyDone = 9,
    UIReturnKeyEmergencyCall = 10,
};

enum UITextAutocapitalizationType {
    UITextAutocapitalizationTypeNone = 0,
    UITextAutocapitalizationTypeWords = 1,
    UITextAutocapitalizationTypeSentences = 2,
    UITextAutocapitalizationTypeAllCharacters = 3,
};

enum UITextAutocorrectionType {
    UITextAutocorrectionTypeDefault = 0,
    UITextAutocorrectionTypeNo = 1,
    UITextAutocorrectionTypeYes = 2,
};

enum UIKeyboardAppearance { UIKeyboardAppearanceDefault = 0, UIKeyboardAppearanceAlert = 1 };

struct UITextInputTraits {
    UIKeyboardType keyboardType = UIKeyboardTypeDefault;
    UIReturnKeyType returnKeyType = UIReturnKeyDefault;
    UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationTypeSentences;
    UITextAutocorrectionType autocorrectionType = UITextAutocorrectionTypeDefault;
    UIKeyboardAppearance keyboardAppearance = UIKeyboardAppearanceDefault;
    // The return key is disabled while the input holds no text.
    bool enablesReturnKeyAutomatically = false;
    bool secureTextEntry = false;
};

class UIView;

// A view that takes typed text from the keyboard while it is the first responder:
// its traits, and the views the keyboard shows for it (the view's inputView and
// inputAccessoryView answer the ones set here).
class UIKeyInput {
public:
    virtual ~UIKeyInput() = default;
    virtual bool hasText() const = 0;
    // Types text at the caret, as a key (or a paste) does; "\n" is the return key.
    virtual void insertText(const std::string& text) = 0;
    // The delete key: the selection, or the character before the caret.
    virtual void deleteBackward() = 0;

    UITextInputTraits& traits() { return traits_; }
    const UITextInputTraits& textInputTraits() const { return traits_; }
    UIKeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(UIKeyboardType t) { traits_.keyboardType = t; }
    UIReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(UIReturnKeyType t) { traits_.returnKeyType = t; }
    bool isSecureTextEntry() const { return traits_.secureTextEntry; }
    virtual void setSecureTextEntry(bool s) { traits_.secureTextEntry = s; }
    void setAutocapitalizationType(UITextAutocapitalizationType t) { traits_.autocapitalizationType = t; }
    void setAutocorrectionType(UITextAutocorrectionType t) { traits_.autocorrectionType = t; }
    void setEnablesReturnKeyAutomatically(bool e) { traits_.enablesReturnKeyAutomatically = e; }
    void setInputView(std::shared_ptr<UIView> v) { inputView_ = std::move(v); }
    void setInputAccessoryView(std::shared_ptr<UIView> v) { inputAccessoryView_ = std::move(v); }

protected:
    const std::shared_ptr<UIView>& keyInputView() const { return inputView_; }
    const std::shared_ptr<UIView>& keyInputAccessoryView() const { return inputAccessoryView_; }

private:
    UITextInputTraits traits_;
    std::shared_ptr<UIView> inputView_, inputAccessoryView_;
};
