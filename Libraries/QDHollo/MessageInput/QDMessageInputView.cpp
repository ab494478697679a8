/*
 * Runs the chat input bar: a toolbar with a voice/text switch, a growing text field, an image
 * button and an emoticon/keyboard switch, above a keyboard area that holds the emoticon picker.
 * Two fields drive it. keyboardStatus_ says what the area shows, and currentAnimation_ says which
 * move is under way. Each move sets currentAnimation_, animateToVoz slides the bar's y, and
 * animationDidStopFinishedContext turns the finished move into the new status, while the button
 * actions return as long as a move runs. Keyboard notifications move the bar with the system
 * keyboard, and press-to-talk touches show a level display and a cancel icon, drive the shared
 * recorder and report results to the delegate.
 */
#include "Libraries/QDHollo/MessageInput/QDMessageInputView.h"

#include <cmath>

#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonHelper.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "Libraries/QDHollo/MessageInput/QDSpeakerAlertView.h"
#include "Libraries/QDHollo/MessageInput/QDSpeakerPowerInfoView.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CATransform3D.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouch.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"

// Exposes the state fields read-only and binds selector strings to methods. The strings passed to
// addTargetActionForControlEvents and setAnimationDidStopSelector below must equal the names
// registered here.
QD_REGISTER_CLASS(QDMessageInputView, b) {
    b.readonlyProperty("inputSwitchButtonType", &QDMessageInputView::inputSwitchButtonType);
    b.readonlyProperty("keyboardSwitchButtonType", &QDMessageInputView::keyboardSwitchButtonType);
    b.readonlyProperty("keyboardStatus", &QDMessageInputView::keyboardStatus);
    b.readonlyProperty("currentAnimation", &QDMessageInputView::currentAnimation);
    b.selector("_inputSwitchAction:", &QDMessageInputView::inputSwitchAction);
    b.selector("_keyboardSwitchAction:", &QDMessageInputView::keyboardSwitchAction);
    b.selector("keyboardWillShow:", &QDMessageInputView::keyboardWillShow);
    b.selector("keyboardWillHide:", &QDMessageInputView::keyboardWillHide);
    b.selector("animationDidStop:finished:context:", &QDMessageInputView::animationDidStopFinishedContext);
    b.selector("_updateSpeakerPowerLevel", &QDMessageInputView::updateSpeakerPowerLevel);
    b.selector("closeKeyboardArea", &QDMessageInputView::closeKeyboardArea);
}

namespace {

// Toolbar geometry in points at the initial width: the input switch at x 7, the field from x 46
// for 190, the image button at 250 and the keyboard switch at 278, each centred vertically by
// centredInToolbar.
constexpr double kInputBarSwitchButtonSide = 36;
constexpr double kInputBarInputSwitchLeft = 7;
constexpr double kInputBarFieldLeft = 46;
constexpr double kInputBarFieldWidth = 190;
constexpr double kInputBarImageButtonLeft = 250;
constexpr double kInputBarImageButtonSide = 24;
constexpr double kInputBarKeyboardSwitchLeft = 278;
constexpr UIEdgeInsets kInputBarFieldCaps{20, 2, 20, 2};
constexpr double kInputBarTextInsetX = 10;
constexpr double kInputBarTextInsetY = 5.5;
constexpr double kInputBarTextRaise = 3;
constexpr double kInputBarFontSize = 16;
// The press-to-talk button's width for the field's width.
constexpr double kSpeakerTouchSmallWidth = 176, kSpeakerTouchWidth = 383, kSpeakerTouchLongWidth = 621;
constexpr double kSpeakerFieldLongWidth = 620, kSpeakerFieldSmallWidth = 320;
// The cancel icon's centre below the level display's bottom edge.
constexpr double kCancelIconSmallDistance = 30, kCancelIconBigDistance = 50;
constexpr const char* kCancelIconSmall = "qdmessage_speaker_small_close.png";
constexpr const char* kCancelIconBig = "qdmessage_speaker_big_close.png";
constexpr double kPopupScale = 1.3;
constexpr double kPopupDuration = 0.2;
// Decibels to level: (dB + 60) / 12.
constexpr double kPowerLevelFloorDB = 60, kPowerLevelStepDB = 12;

// A voz centred in the toolbar.
double centredInToolbar(double height) { return std::floor(QDMessageInputView::kToolbarHeight / 2 - height / 2); }

std::shared_ptr<UIButton> inputBarButton(const CGRect& frame, unsigned autoresizing) {
    auto button = std::make_shared<UIButton>(frame);
    button->setAutoresizingMask(autoresizing);
    return button;
}

// Each button image has a pressed variant: name.png for the normal state and name_alt.png for the
// highlighted one.
void setInputBarButtonImages(UIButton& button, const std::string& name) {
    button.setImageForState(holloImage(name + ".png"), UIControlStateNormal);
    button.setImageForState(holloImage(name + "_alt.png"), UIControlStateHighlighted);
}

// Origin that centres a size in a view's bounds, on whole points.
CGPoint centredOrigin(const UIView& in, CGSize size) {
    // Example: a 100 x 50 view in a 320 x 480 view gets origin (110, 215).
    CGSize outer = in.bounds().size;
    return {std::floor((outer.width - size.width) / 2), std::floor((outer.height - size.height) / 2)};
}

}  // namespace

// Sized to the toolbar plus the keyboard area below it, so the bar's y in its superview decides
// how much of that area is on screen.
QDMessageInputView::QDMessageInputView()
    : UIView(CGRectMake(0, 0, kInitialWidth, kToolbarHeight + kKeyboardAreaHeight)) {
    const double width = kInitialWidth;
    toolbarView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, width, kToolbarHeight));
    toolbarView_->setUserInteractionEnabled(true);
    toolbarView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    addSubview(toolbarView_);

    inputSwitchButton_ =
        inputBarButton(CGRectMake(kInputBarInputSwitchLeft, centredInToolbar(kInputBarSwitchButtonSide),
                                  kInputBarSwitchButtonSide, kInputBarSwitchButtonSide),
                       UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleTopMargin);
    inputSwitchButton_->addTargetActionForControlEvents(this, "_inputSwitchAction:", UIControlEventTouchUpInside);
    toolbarView_->addSubview(inputSwitchButton_);

    // The field's parts sit inside its background, so that hiding the background
    // hides the field; the background takes touches for the text view.
    inputFieldBackgroundView_ = std::make_shared<UIImageView>(CGRectMake(
        kInputBarFieldLeft, centredInToolbar(kFieldBackgroundHeight), kInputBarFieldWidth, kFieldBackgroundHeight));
    inputFieldBackgroundView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    inputFieldBackgroundView_->setUserInteractionEnabled(true);
    if (auto image = holloImage("qdxmessage_input_bkg.png"))
        inputFieldBackgroundView_->setImage(image->resizableImageWithCapInsets(kInputBarFieldCaps));
    toolbarView_->addSubview(inputFieldBackgroundView_);

    // The container is the background inset by 10 and 5.5 and clips its content, so the text view,
    // raised 3 points inside it, is cut to the field's inner area.
    textInputViewContainer_ = std::make_shared<UIView>(
        CGRectInset(inputFieldBackgroundView_->bounds(), kInputBarTextInsetX, kInputBarTextInsetY));
    textInputViewContainer_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    textInputViewContainer_->setClipsToBounds(true);
    inputFieldBackgroundView_->addSubview(textInputViewContainer_);

    textInputView_ =
        std::make_shared<GrowingTextView>(CGRectOffset(textInputViewContainer_->bounds(), 0, -kInputBarTextRaise));
    textInputView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    textInputView_->setFont(UIFont::systemFontOfSize(kInputBarFontSize));
    textInputView_->setBackgroundColor(UIColor::clearColor());
    textInputView_->textView()->setBackgroundColor(UIColor::clearColor());
    textInputView_->textView()->setReturnKeyType(UIReturnKeySend);
    textInputView_->textView()->setEnablesReturnKeyAutomatically(true);
    // After the font: the field fits its first line before the bar listens.
    textInputView_->setDelegate(this);
    textInputViewContainer_->addSubview(textInputView_);

    imageButton_ = inputBarButton(CGRectMake(kInputBarImageButtonLeft, centredInToolbar(kInputBarImageButtonSide),
                                             kInputBarImageButtonSide, kInputBarImageButtonSide),
                                  UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    setInputBarButtonImages(*imageButton_, "qdxmessage_button_image");
    toolbarView_->addSubview(imageButton_);

    keyboardSwitchButton_ =
        inputBarButton(CGRectMake(kInputBarKeyboardSwitchLeft, centredInToolbar(kInputBarSwitchButtonSide),
                                  kInputBarSwitchButtonSide, kInputBarSwitchButtonSide),
                       UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    keyboardSwitchButton_->addTargetActionForControlEvents(this, "_keyboardSwitchAction:", UIControlEventTouchUpInside);
    toolbarView_->addSubview(keyboardSwitchButton_);

    // Both images follow the initial switch types, so they are set only after both buttons exist.
    refreshInputSwitchButton();
    refreshKeyboardSwitchButton();
}

// Stops both timers and detaches the bar from each helper it registered itself with as delegate
// (the text view, the press-to-talk button and the picker), so none calls a destroyed bar.
QDMessageInputView::~QDMessageInputView() {
    if (speakerPowerUpdateTimer_) speakerPowerUpdateTimer_->invalidate();
    if (speakerAlertRemovalTimer_) speakerAlertRemovalTimer_->invalidate();
    textInputView_->setDelegate(nullptr);
    if (speakerTouchView_) speakerTouchView_->setDelegate(nullptr);
    if (emoticonSelectionViewController_) emoticonSelectionViewController_->setDelegate(nullptr);
}

// ---- frame and layout

void QDMessageInputView::setFrame(const CGRect& frame) {
    // The delegate hears each new frame before it is applied. The slides, shrinks and growth below
    // all go through here.
    if (auto* d = delegate_.get()) d->messageInputViewWillChangeToFrame(this, frame);
    UIView::setFrame(frame);
}

void QDMessageInputView::layoutSubviews() {
    // Only the press-to-talk button needs layout, and it exists only once voice mode has been
    // entered.
    if (!speakerTouchView_) return;
    CGRect field = inputFieldBackgroundView_->frame();
    // Sizes the press-to-talk button by the field's width and centres it over the field. A
    // 190-wide field at x 46 gets the 176 button at x 46 + floor(14 / 2) = 53, and a 400-wide
    // field gets the 383 button at x 54.
    double width = field.size.width >= kSpeakerFieldLongWidth    ? kSpeakerTouchLongWidth
                   : field.size.width <= kSpeakerFieldSmallWidth ? kSpeakerTouchSmallWidth
                                                                 : kSpeakerTouchWidth;
    CGRect touch = speakerTouchView_->frame();
    touch.size.width = width;
    touch.origin.x = field.origin.x + std::floor((field.size.width - width) / 2);
    speakerTouchView_->setFrame(touch);
    speakerTouchView_->refresh();
}

double QDMessageInputView::bottomPosition() const {
    auto superview = this->superview();
    // This is the y at which only the toolbar shows at the superview's bottom, with the keyboard
    // area below it. Without a superview the bar keeps its current y.
    return superview ? superview->bounds().size.height - toolbarView_->frame().size.height : frame().origin.y;
}

void QDMessageInputView::animateToVoz(double voz, double duration, UIViewAnimationCurve curve, double delay) {
    // All moves share one animation context. Beginning from the current state lets a new slide
    // take over one in progress, and the stop selector hands the end to
    // animationDidStopFinishedContext.
    UIView::beginAnimationsContext("QDMessageInputView");
    UIView::setAnimationDuration(duration);
    UIView::setAnimationDelay(delay);
    UIView::setAnimationCurve(curve);
    UIView::setAnimationBeginsFromCurrentState(true);
    UIView::setAnimationDelegate(shared_from_this());
    UIView::setAnimationDidStopSelector("animationDidStop:finished:context:");
    CGRect f = frame();
    f.origin.y = voz;
    setFrame(f);
    UIView::commitAnimations();
}

void QDMessageInputView::animationDidStopFinishedContext(const std::string&, bool, const Value&) {
    // Turns the finished move into the area's status, and a closing move of either kind leaves the
    // area closed. Resetting currentAnimation_ to none lets the button actions work again.
    switch (currentAnimation_) {
        case kAnimationKeyboardOpening: keyboardStatus_ = kKeyboardAreaKeyboard; break;
        case kAnimationPickerOpening: keyboardStatus_ = kKeyboardAreaEmoticons; break;
        case kAnimationKeyboardClosing:
        case kAnimationPickerClosing: keyboardStatus_ = kKeyboardAreaClosed; break;
        default: break;
    }
    currentAnimation_ = kAnimationNone;
}

void QDMessageInputView::resignTextInputAfterDelay() {
    // The delayed block holds the bar weakly, so a bar destroyed meanwhile is skipped. It hides
    // the field only if the bar is still in voice mode when the delay ends.
    std::weak_ptr<NSObject> weak = weak_from_this();
    NSRunLoop::mainRunLoop()->performBlockAfterDelay(kAnimationDelay, [weak] {
        auto bar = std::static_pointer_cast<QDMessageInputView>(weak.lock());
        if (!bar) return;
        bar->textInputView_->resignFirstResponder();
        if (bar->inputSwitchButtonType_ == kInputSwitchOffersText) bar->inputFieldBackgroundView_->setHidden(true);
    });
}

// ---- buttons

void QDMessageInputView::refreshInputSwitchButton() {
    setInputBarButtonImages(*inputSwitchButton_, inputSwitchButtonType_ == kInputSwitchOffersText
                                                     ? "qdxmessage_button_text"
                                                     : "qdxmessage_button_speak");
}

void QDMessageInputView::refreshKeyboardSwitchButton() {
    setInputBarButtonImages(*keyboardSwitchButton_, keyboardSwitchButtonType_ == kKeyboardSwitchOffersKeyboard
                                                        ? "qdxmessage_button_keyboard"
                                                        : "qdxmessage_button_emoticon");
}

// Creates the press-to-talk button once: hidden, sized to fit and centred over the field.
// setNeedsLayout lets layoutSubviews then give it the width for the field.
void QDMessageInputView::createSpeakerTouchViewIfNeeded() {
    if (speakerTouchView_) return;
    CGRect field = inputFieldBackgroundView_->frame();
    speakerTouchView_ = std::make_shared<QDSpeakerTouchView>(field);
    speakerTouchView_->sizeToFit();
    CGRect touch = speakerTouchView_->frame();
    touch.origin.x = field.origin.x + std::floor((field.size.width - touch.size.width) / 2);
    speakerTouchView_->setFrame(touch);
    speakerTouchView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin |
                                           UIViewAutoresizingFlexibleRightMargin |
                                           UIViewAutoresizingFlexibleBottomMargin);
    speakerTouchView_->setHidden(true);
    speakerTouchView_->setDelegate(this);
    toolbarView_->addSubview(speakerTouchView_);
    setNeedsLayout();
}

void QDMessageInputView::createEmoticonSelectionViewControllerIfNeeded() {
    if (emoticonSelectionViewController_) return;
    // Chosen once, when the picker is first made: 7 if the bar is no wider than its initial width,
    // 10 otherwise. A later width change keeps the first choice.
    int columns = bounds().size.width <= kInitialWidth ? 7 : 10;
    emoticonSelectionViewController_ =
        std::make_shared<QDEmoticonSelectionViewController>(QDEmoticonHelper::defaultEmoticons(), 3, columns);
    emoticonSelectionViewController_->setDelegate(this);
}

// Voice mode shows a single-line toolbar. A toolbar grown by 20 for extra text lines drops back to
// kToolbarHeight, and the bar moves down 20 and loses 20 in height, so its bottom edge stays put.
// The field background's height is not touched.
void QDMessageInputView::shrinkToolbarForVoice() {
    CGRect toolbar = toolbarView_->frame();
    double difference = toolbar.size.height - kToolbarHeight;
    if (difference == 0) return;
    toolbar.size.height = kToolbarHeight;
    toolbarView_->setFrame(toolbar);
    CGRect f = frame();
    f.origin.y += difference;
    f.size.height -= difference;
    setFrame(f);
}

// Undoes shrinkToolbarForVoice on the return to text: the field background's extra height over
// kFieldBackgroundHeight is added back to the toolbar. A toolbar at kToolbarHeight with 20 extra
// gives grown 20, so the bar rises 20 and grows 20. A toolbar already that tall gives 0 and no
// change.
void QDMessageInputView::restoreGrownFieldHeight() {
    double difference = inputFieldBackgroundView_->frame().size.height - kFieldBackgroundHeight;
    if (difference <= 0) return;
    CGRect toolbar = toolbarView_->frame();
    double grown = kToolbarHeight + difference - toolbar.size.height;
    if (grown == 0) return;
    toolbar.size.height += grown;
    toolbarView_->setFrame(toolbar);
    CGRect f = frame();
    f.origin.y -= grown;
    f.size.height += grown;
    setFrame(f);
}

void QDMessageInputView::showTextField() {
    if (speakerTouchView_) speakerTouchView_->setHidden(true);
    inputFieldBackgroundView_->setHidden(false);
}

// Does nothing while a move runs. From voice mode it shows the field with its grown height and
// focuses the text view, and no slide starts here.
void QDMessageInputView::inputSwitchAction(const std::shared_ptr<NSObject>&) {
    if (currentAnimation_ != kAnimationNone) return;
    // Holds a strong reference for the rest of the method, so a delegate or view callback that
    // drops the bar cannot free it midway.
    auto keep = weak_from_this().lock();
    if (inputSwitchButtonType_ == kInputSwitchOffersText) {
        showTextField();
        restoreGrownFieldHeight();
        inputSwitchButtonType_ = kInputSwitchOffersVoice;
        refreshInputSwitchButton();
        textInputView_->becomeFirstResponder();
        return;
    }
    // Into voice mode: the press-to-talk button replaces the field, the toolbar shrinks, and an
    // open picker slides down after kAnimationDelay.
    createSpeakerTouchViewIfNeeded();
    speakerTouchView_->setHidden(false);
    shrinkToolbarForVoice();
    if (keyboardStatus_ == kKeyboardAreaEmoticons && superview()) {
        currentAnimation_ = kAnimationPickerClosing;
        animateToVoz(bottomPosition(), kAnimationDuration, UIViewAnimationCurveEaseInOut, kAnimationDelay);
    }
    // With the keyboard up, the move is only marked as a keyboard close. The resign and the
    // field's hiding come after the delay, and keyboardWillHide slides the bar when it sees the
    // mark.
    if (keyboardStatus_ == kKeyboardAreaKeyboard) {
        // A hidden field would give up the keyboard at once: it goes with the keyboard.
        currentAnimation_ = kAnimationKeyboardClosing;
        resignTextInputAfterDelay();
    } else {
        inputFieldBackgroundView_->setHidden(true);
    }
    keyboardSwitchButtonType_ = kKeyboardSwitchOffersEmoticons;
    inputSwitchButtonType_ = kInputSwitchOffersText;
    refreshKeyboardSwitchButton();
    refreshInputSwitchButton();
}

// When the switch offers the keyboard, it just reopens the field and focuses the text. Otherwise
// it puts the picker in the keyboard area directly under the toolbar.
void QDMessageInputView::keyboardSwitchAction(const std::shared_ptr<NSObject>&) {
    if (currentAnimation_ != kAnimationNone) return;
    auto keep = weak_from_this().lock();
    if (keyboardSwitchButtonType_ == kKeyboardSwitchOffersKeyboard) {
        showTextField();
        textInputView_->becomeFirstResponder();
        return;
    }
    createEmoticonSelectionViewControllerIfNeeded();
    auto picker = emoticonSelectionViewController_->view();
    picker->setFrame(CGRectMake(0, toolbarView_->frame().size.height, bounds().size.width, kKeyboardAreaHeight));
    picker->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    emoticonSelectionViewController_->viewWillAppear(false);
    addSubview(picker);
    // The keyboard is dropped only if the bar's own text view holds it.
    if (keyboardStatus_ == kKeyboardAreaKeyboard && textInputView_->textView()->isFirstResponder())
        textInputView_->resignFirstResponder();
    if (auto superview = this->superview()) {
        // Coming from voice mode, the field gets its grown height back before the target y is
        // worked out, because that y depends on the toolbar's height.
        if (inputSwitchButtonType_ == kInputSwitchOffersText) restoreGrownFieldHeight();
        showTextField();
        // The target y puts the picker's bottom at the superview's bottom: a 480 superview, a 50
        // toolbar and a 200 area give 230. If the bar is already there, no slide runs and so no
        // stop callback comes, so the status is set at once.
        double voz = superview->bounds().size.height - (toolbarView_->frame().size.height + kKeyboardAreaHeight);
        if (frame().origin.y == voz) {
            keyboardStatus_ = kKeyboardAreaEmoticons;
        } else {
            currentAnimation_ = kAnimationPickerOpening;
            animateToVoz(voz, kAnimationDuration, UIViewAnimationCurveEaseInOut, 0);
        }
    }
    keyboardSwitchButtonType_ = kKeyboardSwitchOffersKeyboard;
    inputSwitchButtonType_ = kInputSwitchOffersVoice;
    refreshKeyboardSwitchButton();
    refreshInputSwitchButton();
}

// Does nothing when the area is closed. Resets both switches to their text-mode offers. An open
// picker slides down after kAnimationDelay; with the keyboard up, the close is marked and the text
// view resigns after the delay, and keyboardWillHide slides the bar.
void QDMessageInputView::closeKeyboardArea() {
    if (keyboardStatus_ == kKeyboardAreaClosed) return;
    auto keep = weak_from_this().lock();
    inputSwitchButtonType_ = kInputSwitchOffersVoice;
    keyboardSwitchButtonType_ = kKeyboardSwitchOffersEmoticons;
    refreshInputSwitchButton();
    refreshKeyboardSwitchButton();
    if (keyboardStatus_ == kKeyboardAreaEmoticons && superview()) {
        currentAnimation_ = kAnimationPickerClosing;
        animateToVoz(bottomPosition(), kAnimationDuration, UIViewAnimationCurveEaseInOut, kAnimationDelay);
    } else if (keyboardStatus_ == kKeyboardAreaKeyboard) {
        currentAnimation_ = kAnimationKeyboardClosing;
        if (textInputView_->textView()->isFirstResponder()) resignTextInputAfterDelay();
    }
}

// ---- the system keyboard

void QDMessageInputView::keyboardWillShow(const std::shared_ptr<NSNotification>& notification) {
    if (!notification) return;
    // The keyboard of another field (the toolbar's search field, a login while the chat is
    // away) is not the bar's: it leaves the mode, the buttons and the place alone.
    if (auto editing = UIResponder::currentFirstResponder(); editing && editing != textInputView_->textView()) return;
    auto keep = weak_from_this().lock();
    const Value& info = notification->userInfo();
    if (auto superview = this->superview()) {
        CGRect keyboard =
            superview->convertRectFromView(NSValue::rectFromValue(info[UIKeyboardFrameEndUserInfoKey]), nullptr);
        // d is how far the toolbar's bottom sits below the keyboard's top. A bar at y 400 with a
        // 50 toolbar and a keyboard top at 250 gives d 200 and a slide to y 200, using the
        // keyboard's own duration and curve so both move together. A d of 0 means no slide, so the
        // status is set here.
        double d = frame().origin.y + toolbarView_->frame().size.height - keyboard.origin.y;
        if (d == 0) {
            keyboardStatus_ = kKeyboardAreaKeyboard;
        } else {
            currentAnimation_ = kAnimationKeyboardOpening;
            animateToVoz(frame().origin.y - d, info[UIKeyboardAnimationDurationUserInfoKey].doubleValue(),
                         UIViewAnimationCurve(info[UIKeyboardAnimationCurveUserInfoKey].intValue()), 0);
        }
    }
    // Once the bar's keyboard shows, the bar is in text mode whatever led here.
    inputSwitchButtonType_ = kInputSwitchOffersVoice;
    keyboardSwitchButtonType_ = kKeyboardSwitchOffersEmoticons;
    refreshInputSwitchButton();
    refreshKeyboardSwitchButton();
}

void QDMessageInputView::keyboardWillHide(const std::shared_ptr<NSNotification>& notification) {
    if (!notification) return;
    auto keep = weak_from_this().lock();
    // A keyboard dropped in text mode closes the area through closeKeyboardArea, which sets the
    // closing mark read next.
    if (keyboardStatus_ == kKeyboardAreaKeyboard && inputSwitchButtonType_ == kInputSwitchOffersVoice)
        closeKeyboardArea();
    // Slides to the bottom with the keyboard's timing whenever a close is marked, whether the mark
    // was set just now or earlier by a switch action.
    if (currentAnimation_ == kAnimationKeyboardClosing) {
        const Value& info = notification->userInfo();
        animateToVoz(bottomPosition(), info[UIKeyboardAnimationDurationUserInfoKey].doubleValue(),
                     UIViewAnimationCurve(info[UIKeyboardAnimationCurveUserInfoKey].intValue()), 0);
    }
}

// ---- text

bool QDMessageInputView::growingTextViewShouldChangeTextInRangeReplacementText(GrowingTextView*, NSRange,
                                                                               const std::string& text) {
    // Only a replacement that is exactly a newline (the Send key) sends, so pasted text containing
    // newlines passes through. Returning false keeps the newline out of the field, and empty text
    // sends nothing.
    if (text != "\n") return true;
    std::string message = textInputView_->text();
    if (message.empty()) return false;
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->messageInputViewTextToSend(this, message);
    // The delegate already has its own copy of the text, so the field can be cleared after the
    // call.
    textInputView_->setText("");
    return false;
}

void QDMessageInputView::growingTextViewWillChangeHeight(GrowingTextView*, double height) {
    // Keeps the bar's bottom fixed as the text grows. Going from 20 to 40 high gives d 20, so the
    // bar rises 20 and grows 20, and the toolbar, field background and text container each grow
    // 20. The picker, if loaded, moves to the toolbar's new bottom.
    double d = height - textInputView_->frame().size.height;
    CGRect f = frame();
    f.origin.y -= d;
    f.size.height += d;
    setFrame(f);
    for (const auto& view : {std::static_pointer_cast<UIView>(toolbarView_),
                             std::static_pointer_cast<UIView>(inputFieldBackgroundView_), textInputViewContainer_}) {
        CGRect grown = view->frame();
        grown.size.height += d;
        view->setFrame(grown);
    }
    if (emoticonSelectionViewController_ && emoticonSelectionViewController_->isViewLoaded()) {
        auto picker = emoticonSelectionViewController_->view();
        CGRect moved = picker->frame();
        moved.origin.y = toolbarView_->frame().size.height;
        picker->setFrame(moved);
    }
}

void QDMessageInputView::emoticonSelectionViewControllerDidSelectEmoticon(QDEmoticonSelectionViewController*,
                                                                          const std::shared_ptr<QDEmoticon>& emoticon) {
    if (!emoticon) return;
    auto keep = weak_from_this().lock();
    // Appends the emoticon's code at the end of the text, not at the cursor, then focuses the text
    // view.
    textInputView_->setText(textInputView_->text() + emoticon->code());
    textInputView_->becomeFirstResponder();
}

// ---- press-to-talk

void QDMessageInputView::placeCancelIcon(const char* imageName, double distanceBelowPowerView) {
    // Needs both the icon and the level display. The icon is centred horizontally on the display,
    // with its centre the given distance below the display's bottom.
    if (!speakerCancelView_ || !speakerPowerView_) return;
    speakerCancelView_->setImage(holloImage(imageName));
    speakerCancelView_->sizeToFit();
    CGRect power = speakerPowerView_->frame();
    speakerCancelView_->setCenter({CGRectGetMidX(power), CGRectGetMaxY(power) + distanceBelowPowerView});
}

// Drops any leftover display, timer and icon first, so a repeated start never stacks them. Without
// a superview, the display and icon are created but never shown.
void QDMessageInputView::speakerTouchViewDidBeganTouch(QDSpeakerTouchView*, UITouch*) {
    auto keep = weak_from_this().lock();
    auto superview = this->superview();
    removeSpeakerViews();
    speakerPowerView_ = std::make_shared<QDSpeakerPowerInfoView>();
    if (superview) {
        CGRect power = speakerPowerView_->frame();
        power.origin = centredOrigin(*superview, power.size);
        speakerPowerView_->setFrame(power);
        superview->addSubview(speakerPowerView_);
    }
    std::weak_ptr<NSObject> weak = weak_from_this();
    // Repeats every kPowerUpdateInterval while the finger is down. The block holds the bar weakly,
    // and removeSpeakerViews invalidates the timer.
    speakerPowerUpdateTimer_ =
        NSTimer::scheduledTimerWithTimeInterval(kPowerUpdateInterval, true, [weak](const std::shared_ptr<NSTimer>&) {
            if (auto bar = std::static_pointer_cast<QDMessageInputView>(weak.lock())) bar->updateSpeakerPowerLevel();
        });
    speakerCancelView_ = std::make_shared<UIImageView>();
    placeCancelIcon(kCancelIconSmall, kCancelIconSmallDistance);
    if (superview) superview->addSubview(speakerCancelView_);

    // Sound already playing is stopped and announced before recording starts.
    auto player = GlobalSoundPlayer::sharedSoundPlayer();
    if (player->isPlaying()) {
        player->stopPlaySound();
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
            NOTIFICATION_HOLLO_DID_STOP_PLAYING_AUDIO, {}, {});
    }
    AudioRecordManager::addOperationWithType(kAudioRecordOperationStart);
}

void QDMessageInputView::updateSpeakerPowerLevel() {
    auto recorder = AudioRecordManager::shareQDAudioRecorder();
    // Channel 0's average power in decibels maps to a level cut toward zero. For example, -30 dB
    // gives 2.5 and so level 2, 0 dB gives 5, -66 gives -0.5 and so level 0, and -72 gives -1.
    double power = recorder->averagePowerForChannel(0);
    if (speakerPowerView_)
        speakerPowerView_->setPowerLevel(int(std::trunc((power + kPowerLevelFloorDB) / kPowerLevelStepDB)));
    // At the time limit, the recording ends as if the finger had lifted away from the icon. The
    // null touch makes it an end, not a cancel.
    if (kMaximumRecordingSeconds - recorder->recordTime() <= 0)
        speakerTouchViewDidEndTouch(speakerTouchView_.get(), nullptr);
}

void QDMessageInputView::speakerTouchViewDidMovedTouch(QDSpeakerTouchView*, UITouch* touch) {
    if (!touch) return;
    auto keep = weak_from_this().lock();
    // Crossing the bar's bounds swaps the icon: leaving shows the big icon 50 below the display,
    // and coming back shows the small one 30 below. Moving within one side changes nothing.
    bool inside = CGRectContainsPoint(bounds(), touch->locationInView(this));
    bool wasInside = CGRectContainsPoint(bounds(), touch->previousLocationInView(this));
    if (wasInside && !inside)
        placeCancelIcon(kCancelIconBig, kCancelIconBigDistance);
    else if (!wasInside && inside)
        placeCancelIcon(kCancelIconSmall, kCancelIconSmallDistance);
    if (!speakerCancelView_) return;
    const UIView* icon = speakerCancelView_.get();
    bool onIcon = CGRectContainsPoint(icon->bounds(), touch->locationInView(icon));
    bool wasOnIcon = CGRectContainsPoint(icon->bounds(), touch->previousLocationInView(icon));
    // Entering the icon plays a pop from 1.3 times its size back to 1. With key times 0 and 0.5,
    // the shrink ends at 0.1 s, halfway through the 0.2 s. Keeping the animation and filling
    // forwards holds the final transform.
    if (onIcon && !wasOnIcon) {
        auto popup = CAKeyframeAnimation::animationWithKeyPath("transform");
        popup->setValues(
            {CAValue(CATransform3DMakeScale(kPopupScale, kPopupScale, 1)), CAValue(CATransform3DMakeScale(1, 1, 1))});
        popup->setKeyTimes({0, 0.5});
        popup->setDuration(kPopupDuration);
        popup->setRemovedOnCompletion(false);
        popup->setFillMode(kCAFillModeForwards);
        speakerCancelView_->layer()->addAnimation(popup, "popup");
    }
}

void QDMessageInputView::speakerTouchViewDidEndTouch(QDSpeakerTouchView*, UITouch* touch) {
    auto keep = weak_from_this().lock();
    // Lifting on the cancel icon cancels. A null touch, a missing icon or a lift anywhere else
    // ends the recording.
    bool onIcon = false;
    if (touch && speakerCancelView_) {
        const UIView* icon = speakerCancelView_.get();
        onIcon = CGRectContainsPoint(icon->bounds(), touch->locationInView(icon));
    }
    AudioRecordManager::addOperationWithType(onIcon ? kAudioRecordOperationCancel : kAudioRecordOperationEnd);
    removeSpeakerViews();
}

void QDMessageInputView::removeSpeakerViews() {
    // Invalidates the timer before resetting it so it stops firing. Each step checks for null, so
    // with nothing shown the call does nothing.
    if (speakerPowerUpdateTimer_) speakerPowerUpdateTimer_->invalidate();
    speakerPowerUpdateTimer_.reset();
    if (speakerPowerView_) speakerPowerView_->removeFromSuperview();
    speakerPowerView_.reset();
    if (speakerCancelView_) speakerCancelView_->removeFromSuperview();
    speakerCancelView_.reset();
}

void QDMessageInputView::recorderOperationDidFinishedOperationType(const std::shared_ptr<QDAudioRecorder>&, int type) {
    auto keep = weak_from_this().lock();
    // TooShort shows the notice and End hands the shared recorder to the delegate. Any other type
    // does nothing here.
    if (type == kAudioRecordOperationTooShort) {
        showTooShortAlert();
    } else if (type == kAudioRecordOperationEnd) {
        if (auto* d = delegate_.get())
            d->messageInputViewRecorderToSend(this, AudioRecordManager::shareQDAudioRecorder());
    }
}

void QDMessageInputView::showTooShortAlert() {
    // One alert view is made and then reused, and each call re-centres it in the superview.
    if (!speakerAlertView_) speakerAlertView_ = std::make_shared<QDSpeakerAlertView>();
    speakerAlertView_->setAlert(kTooShortAlert);
    if (auto superview = this->superview()) {
        CGRect alert = speakerAlertView_->frame();
        alert.origin = centredOrigin(*superview, alert.size);
        speakerAlertView_->setFrame(alert);
        superview->addSubview(speakerAlertView_);
    }
    // A later notice keeps its full time.
    if (speakerAlertRemovalTimer_) speakerAlertRemovalTimer_->invalidate();
    // The removal block holds the alert weakly, so it never keeps the view alive.
    std::weak_ptr<UIView> alert = speakerAlertView_;
    speakerAlertRemovalTimer_ = NSRunLoop::mainRunLoop()->performBlockAfterDelay(kAlertSeconds, [alert] {
        if (auto view = alert.lock()) view->removeFromSuperview();
    });
}
