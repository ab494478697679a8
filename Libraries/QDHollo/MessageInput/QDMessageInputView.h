// The bar at the bottom of a chat screen in which the user writes a message.
//
// Three modes: text (a growing field with the system keyboard), voice (a
// press-to-talk button in place of the field) and emoticons (the picker shown
// below the bar's 60-point toolbar in place of the keyboard). The bar is as tall
// as the toolbar plus the 216-point area below it; it stands with its toolbar at the
// bottom of its superview while nothing is open below it, and moves up (animated,
// 0.25 s) to uncover the picker or to sit on the keyboard. A keyboard that another field
// opened (the chat away, or the toolbar's search field) changes nothing of the bar.
//
// Send on the keyboard hands the field's text to the delegate. Press-to-talk runs
// the record operations of AudioRecordManager (the chat screen makes the bar the
// record manager's delegate while it shows it, and registers it for the keyboard's
// will-show and will-hide notifications): a level display and a cancel icon appear
// over the superview while the finger is down; lifting it on the icon cancels,
// anywhere else ends the recording, which the delegate gets once the record
// manager has ended it as long enough. Every delay and animation reads the run
// loop's clock.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonSelectionViewController.h"
#include "Libraries/QDHollo/MessageInput/QDSpeakerTouchView.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Platform/UIKit/GrowingTextView.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManagerDelegate.h"

class NSNotification;
class NSTimer;
class QDAudioRecorder;
class QDMessageInputView;
class QDSpeakerAlertView;
class QDSpeakerPowerInfoView;
class UIButton;
class UIImageView;

class QDMessageInputViewDelegate {
public:
    virtual ~QDMessageInputViewDelegate() = default;
    // Every change of the bar's frame, before it takes effect.
    virtual void messageInputViewWillChangeToFrame(QDMessageInputView* view, const CGRect& frame) {}
    // Send was pressed with this (non-empty) text.
    virtual void messageInputViewTextToSend(QDMessageInputView* view, const std::string& text) {}
    // A recording long enough to send has ended; the recorder holds it.
    virtual void messageInputViewRecorderToSend(QDMessageInputView* view,
                                                const std::shared_ptr<QDAudioRecorder>& recorder) {}
};

class QDMessageInputView : public UIView,
                           public GrowingTextViewDelegate,
                           public QDSpeakerTouchViewDelegate,
                           public QDEmoticonSelectionViewControllerDelegate,
                           public AudioRecordManagerDelegate {
    QD_CLASS(QDMessageInputView, UIView)
public:
    static constexpr double kToolbarHeight = 60;
    static constexpr double kKeyboardAreaHeight = 216;
    static constexpr double kInitialWidth = 320;
    static constexpr double kFieldBackgroundHeight = 41;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr double kAnimationDelay = 0.01;
    static constexpr double kPowerUpdateInterval = 0.1;
    static constexpr double kMaximumRecordingSeconds = 60;
    static constexpr double kAlertSeconds = 0.8;
    static constexpr const char* kTooShortAlert = "对讲时间太短";

    // inputSwitchButtonType
    static constexpr int kInputSwitchOffersVoice = 0, kInputSwitchOffersText = 1;
    // keyboardSwitchButtonType
    static constexpr int kKeyboardSwitchOffersEmoticons = 0, kKeyboardSwitchOffersKeyboard = 1;
    // keyboardStatus: what is open below the bar
    static constexpr int kKeyboardAreaClosed = 0, kKeyboardAreaKeyboard = 1, kKeyboardAreaEmoticons = 2;
    // currentAnimation
    static constexpr int kAnimationNone = 0, kAnimationKeyboardClosing = 1, kAnimationPickerClosing = 2,
                         kAnimationKeyboardOpening = 3, kAnimationPickerOpening = 4;

    // The bar in text mode, (0, 0, 320, 276).
    QDMessageInputView();
    ~QDMessageInputView() override;

    QDMessageInputViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDMessageInputViewDelegate> delegate) { delegate_ = std::move(delegate); }

    int inputSwitchButtonType() const { return inputSwitchButtonType_; }
    int keyboardSwitchButtonType() const { return keyboardSwitchButtonType_; }
    int keyboardStatus() const { return keyboardStatus_; }
    int currentAnimation() const { return currentAnimation_; }
    bool isKeyboardAreaOpened() const { return keyboardStatus_ != kKeyboardAreaClosed; }
    // Closes whatever is open below the bar.
    void closeKeyboardArea();

    // Null until the picker is first shown; the chat screen forwards its appearance
    // and rotation calls to it.
    const std::shared_ptr<QDEmoticonSelectionViewController>& emoticonSelectionViewController() const {
        return emoticonSelectionViewController_;
    }
    // The chat screen adds its own action.
    const std::shared_ptr<UIButton>& imageButton() const { return imageButton_; }

    const std::shared_ptr<UIImageView>& toolbarView() const { return toolbarView_; }
    const std::shared_ptr<UIButton>& inputSwitchButton() const { return inputSwitchButton_; }
    const std::shared_ptr<UIImageView>& inputFieldBackgroundView() const { return inputFieldBackgroundView_; }
    const std::shared_ptr<UIView>& textInputViewContainer() const { return textInputViewContainer_; }
    const std::shared_ptr<GrowingTextView>& textInputView() const { return textInputView_; }
    const std::shared_ptr<UIButton>& keyboardSwitchButton() const { return keyboardSwitchButton_; }
    // Null until the first switch to voice.
    const std::shared_ptr<QDSpeakerTouchView>& speakerTouchView() const { return speakerTouchView_; }
    // These three are in the superview while a finger is on the press-to-talk button
    // (the alert for a while after a recording too short); null otherwise.
    const std::shared_ptr<QDSpeakerPowerInfoView>& speakerPowerView() const { return speakerPowerView_; }
    const std::shared_ptr<UIImageView>& speakerCancelView() const { return speakerCancelView_; }
    const std::shared_ptr<QDSpeakerAlertView>& speakerAlertView() const { return speakerAlertView_; }
    const std::shared_ptr<NSTimer>& speakerPowerUpdateTimer() const { return speakerPowerUpdateTimer_; }

    // Tells the delegate first.
    void setFrame(const CGRect& frame) override;
    void layoutSubviews() override;

    // Actions (registered selectors).
    void inputSwitchAction(const std::shared_ptr<NSObject>& sender);
    void keyboardSwitchAction(const std::shared_ptr<NSObject>& sender);
    void keyboardWillShow(const std::shared_ptr<NSNotification>& notification);
    void keyboardWillHide(const std::shared_ptr<NSNotification>& notification);
    void animationDidStopFinishedContext(const std::string& animationID, bool finished, const Value& context);
    void updateSpeakerPowerLevel();

    // GrowingTextViewDelegate
    bool growingTextViewShouldChangeTextInRangeReplacementText(GrowingTextView* view, NSRange range,
                                                               const std::string& text) override;
    void growingTextViewWillChangeHeight(GrowingTextView* view, double height) override;
    // QDSpeakerTouchViewDelegate
    void speakerTouchViewDidBeganTouch(QDSpeakerTouchView* view, UITouch* touch) override;
    void speakerTouchViewDidMovedTouch(QDSpeakerTouchView* view, UITouch* touch) override;
    void speakerTouchViewDidEndTouch(QDSpeakerTouchView* view, UITouch* touch) override;
    // QDEmoticonSelectionViewControllerDelegate
    void emoticonSelectionViewControllerDidSelectEmoticon(QDEmoticonSelectionViewController* controller,
                                                          const std::shared_ptr<QDEmoticon>& emoticon) override;
    // AudioRecordManagerDelegate (the start and failure reports need nothing)
    void recorderOperationDidFinishedOperationType(const std::shared_ptr<QDAudioRecorder>& recorder, int type) override;

private:
    void refreshInputSwitchButton();
    void refreshKeyboardSwitchButton();
    void createSpeakerTouchViewIfNeeded();
    void createEmoticonSelectionViewControllerIfNeeded();
    // Voice mode shrinks the toolbar to 60 points; text mode gives the grown field its
    // height back.
    void shrinkToolbarForVoice();
    void restoreGrownFieldHeight();
    void showTextField();
    // The bar's voz with its toolbar at the bottom of the superview.
    double bottomPosition() const;
    void animateToVoz(double voz, double duration, UIViewAnimationCurve curve, double delay);
    void resignTextInputAfterDelay();
    void placeCancelIcon(const char* imageName, double distanceBelowPowerView);
    void removeSpeakerViews();
    void showTooShortAlert();

    int inputSwitchButtonType_ = kInputSwitchOffersVoice;
    int keyboardSwitchButtonType_ = kKeyboardSwitchOffersEmoticons;
    int keyboardStatus_ = kKeyboardAreaClosed;
    int currentAnimation_ = kAnimationNone;

    std::shared_ptr<UIImageView> toolbarView_;
    std::shared_ptr<UIButton> inputSwitchButton_;
    std::shared_ptr<UIImageView> inputFieldBackgroundView_;
    std::shared_ptr<UIView> textInputViewContainer_;
    std::shared_ptr<GrowingTextView> textInputView_;
    std::shared_ptr<UIButton> imageButton_;
    std::shared_ptr<UIButton> keyboardSwitchButton_;
    std::shared_ptr<QDSpeakerTouchView> speakerTouchView_;
    std::shared_ptr<QDSpeakerPowerInfoView> speakerPowerView_;
    std::shared_ptr<UIImageView> speakerCancelView_;
    std::shared_ptr<QDSpeakerAlertView> speakerAlertView_;
    std::shared_ptr<NSTimer> speakerPowerUpdateTimer_;
    std::shared_ptr<NSTimer> speakerAlertRemovalTimer_;
    std::shared_ptr<QDEmoticonSelectionViewController> emoticonSelectionViewController_;
    WeakDelegate<QDMessageInputViewDelegate> delegate_;
};
