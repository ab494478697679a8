// The on-screen keyboard. It comes up when a text input becomes the first
// responder and goes when the first responder stops taking text, posting the
// platform's notifications: will-show (before the input's did-begin) and
// will-hide, then did-show and did-hide once the animation's duration has passed on
// the run loop's clock. Their user info carries the begin and end frames (screen
// coordinates, as NSValue rectangles), the animation duration and curve, the
// legacy bounds and centres.
//
// The keyboard stands at the bottom of the interface (turned with it), as high as
// configured for the orientation, or as the input's input view instead of the
// keys; an input accessory view adds its height on top (a text input inside the
// accessory view on show keeps that view up while it edits). Both views are shown in
// the keyboard's own window above the application's windows while the keyboard is
// up, so they can be tapped. Moving from one text input to another keeps the
// keyboard up (a new will-show only when the frame changes).
//
// Typing goes through here: the keys view's caps, tests and the application
// runner press keys with typeText, pasteText, pressDeleteKey and pressReturnKey,
// which reach the first responder as the platform's key input.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UITextInputTraits.h"
#include "Platform/UIKit/UIView.h"

class UIKeyboardKeysView;
class UIResponder;
class UIWindow;

inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";
inline constexpr const char* UIKeyboardBoundsUserInfoKey = "UIKeyboardBoundsUserInfoKey";
inline constexpr const char* UIKeyboardCenterBeginUserInfoKey = "UIKeyboardCenterBeginUserInfoKey";
inline constexpr const char* UIKeyboardCenterEndUserInfoKey = "UIKeyboardCenterEndUserInfoKey";

class UIKeyboard : public NSObject {
    QD_CLASS(UIKeyboard, NSObject)
public:
    static constexpr double kPortraitHeight = 264;
    static constexpr double kLandscapeHeight = 352;
    static constexpr double kAnimationDuration = 0.25;

    static std::shared_ptr<UIKeyboard> sharedKeyboard();

    // ---- configuration
    double heightForPortrait() const { return portraitHeight_; }
    double heightForLandscape() const { return landscapeHeight_; }
    void setHeights(double portrait, double landscape);
    double animationDuration() const { return duration_; }
    void setAnimationDuration(double d);
    UIViewAnimationCurve animationCurve() const { return curve_; }
    void setAnimationCurve(UIViewAnimationCurve c) { curve_ = c; }

    // ---- state
    bool isVisible() const { return visible_; }
    // In screen coordinates; empty while hidden.
    CGRect frame() const { return visible_ ? frame_ : CGRectZero; }
    // The frame the keyboard would have now for the first responder (screen coordinates).
    CGRect frameForResponder(const UIResponder* responder) const;
    // The first responder when it takes key input.
    std::shared_ptr<UIResponder> activeInput() const;
    // The window that shows the input view and accessory view while the keyboard is up.
    const std::shared_ptr<UIWindow>& window() const { return window_; }
    // The keys shown when the input has no input view of its own.
    const std::shared_ptr<UIKeyboardKeysView>& keysView() const { return keys_; }

    // ---- keys (false when nothing takes the key)
    bool typeText(const std::string& text);
    bool pasteText(const std::string& text);
    bool pressDeleteKey();
    // False also while the return key is disabled (see enablesReturnKeyAutomatically).
    bool pressReturnKey();
    // The key that lowers the keyboard: the first responder resigns.
    bool pressDismissKey();

    // ---- used by text inputs
    // The steps of a text input's editing sequence: the delegate's question, the
    // change of first responder (the input's base class), the input's own state,
    // and what it tells (delegate, control events, notifications).
    struct EditingSteps {
        std::function<bool()> should;
        std::function<bool()> responder;
        std::function<void()> changed;
        std::function<void()> tell;
    };
    // Begins editing: asks, becomes first responder in place of the one before
    // (keeping the keyboard up when that was a text input too), changes its state,
    // brings the keyboard up (will-show), then tells.
    bool beginEditing(UIResponder* input, const EditingSteps& steps);
    // Ends editing: asks (not while editing ends by force), resigns, changes its
    // state, lowers the keyboard unless another text input takes over, then tells.
    bool endEditing(UIResponder* input, const EditingSteps& steps);
    // The input's views changed while it is first responder.
    void reloadInputViews();

    // Lowers the keyboard without notifications and restores the configuration.
    void resetForTesting();

private:
    void show(UIResponder* input);
    void inputDidBecomeFirstResponder(UIResponder* input);
    void inputDidResignFirstResponder(UIResponder* input);
    void hide();
    void post(const char* name, const CGRect& begin, const CGRect& end);
    // Posts the will- notification now and the did- one when the animation has run
    // (unless the keyboard has moved again by then).
    void announce(const char* will, const char* did, const CGRect& begin, const CGRect& end);
    // An interface rectangle moved just below the interface's bottom edge, in screen coordinates.
    CGRect screenRectBelowInterface(CGRect area) const;
    void placeViews(UIResponder* input);
    CGRect interfaceRect(const UIResponder* responder, CGSize interfaceSize) const;
    // The responder's own accessory view, or the one on show when the responder lies in it.
    std::shared_ptr<UIView> accessoryViewFor(const UIResponder* responder) const;

    double portraitHeight_ = kPortraitHeight, landscapeHeight_ = kLandscapeHeight;
    double duration_ = kAnimationDuration;
    UIViewAnimationCurve curve_ = UIViewAnimationCurveEaseInOut;
    bool visible_ = false;
    bool handover_ = false;
    CGRect frame_{}, interfaceFrame_{};
    uint64_t generation_ = 0;
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIKeyboardKeysView> keys_;
    std::shared_ptr<UIView> shownInputView_, shownAccessoryView_;
};
