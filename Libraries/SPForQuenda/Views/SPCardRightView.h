// The new-card form: a 710 x 400 panel centred on the screen, the card summary on
// its left (SPCardLeftView), on its right the inputs the payment service asked for
// in its answer to the card number, each only when the answer marks it for
// display, top to bottom in a scrolling column: expiry date, security code, real
// name, the identity-document type (a selector opening SPCertificateTypeViewController
// in a popover), the document's number, the bank's mobile number and the pay
// password; then the save-card option (when offered) and the agreement button.
// Text fields carry the tags kFirstFieldTag, kFirstFieldTag + 1, ... in that
// order, so the return key moves to the next one.
//
// The confirm button only tells whether anything was typed: disabled at opening
// (enabled from the start when the form has no text field at all), enabled by
// typing, disabled when the last text goes. Confirming checks the inputs in order
// and stops at the first failure: that field is emptied, takes the keyboard and
// shows the error tip under it; nothing is sent. Otherwise the form signs the
// card through the session controller ("sign"). A refusal with the status code
// "not_pop_type" is shown in place (the listed fields emptied with the tip under
// the first, or a message banner above the fields that pushes them down until the
// next change); any other answer posts kSPNotificationAddCardCancel without an
// object and the cashier closes the form. The cancel button, and an agreement
// request that fails otherwise than "not_pop_type", post it with the form.
//
// The form turns itself with the interface (a rotation about its centre: 0, 180,
// 90 and 270 degrees for the orientations 1 to 4) and, while the keyboard shows,
// moves towards the top of the interface. Values typed are kept cleaned of blanks
// and brackets (the password as typed) and never logged; the password field is
// secure.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/SPForQuenda/Controllers/SPCertificateTypeViewController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIPopoverController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIView.h"

class NSNotification;
class SPButton;
class SPCardLeftView;
class SPErrorImageView;
class SPNeedInputData;
class SPNewCardInfo;
class SPProtcolInfo;
class SPScrollView;
class SPSignNewCardInfo;
class SPTextField;
class UIImageView;

class SPCardRightView : public UIView,
                        public UITextFieldDelegate,
                        public UITextViewDelegate,
                        public UIPopoverControllerDelegate,
                        public SPCertificateTypeViewControllerDelegate {
    QD_CLASS(SPCardRightView, UIView)
public:
    static constexpr CGSize kSize{710, 400};
    static constexpr int64_t kFirstFieldTag = 10000;
    static constexpr CGRect kFieldsFrame{{355, 60}, {355, 330}};
    static constexpr double kFieldX = 30;
    static constexpr double kFieldWidth = 270;
    static constexpr double kFieldHeight = 34;
    static constexpr double kFirstFieldY = 5;
    // Where the form stands while the keyboard shows: its origin in portrait, its x
    // in landscape-right and landscape-left.
    static constexpr CGPoint kPortraitKeyboardOrigin{29, 312};
    static constexpr double kLandscapeRightKeyboardX = 318;
    static constexpr double kLandscapeLeftKeyboardX = 50;
    static constexpr double kFadeDuration = 0.6;
    static constexpr double kBannerDuration = 0.3;
    static constexpr double kBannerLineHeight = 17;
    static constexpr double kBannerTextWidth = 249;
    static constexpr int kRealNameLimit = 32;
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr const char* kSaveCardTitle = "保存卡信息";
    static constexpr const char* kProtocolTitle = "查看快捷支付服务协议";
    static constexpr const char* kProtocolPlaceholder = "protco";
    static constexpr const char* kProtocolAnimation = "protocolView";

    // initWithMessage: the form, observing the keyboard until it is freed.
    static std::shared_ptr<SPCardRightView> initWithMessage(const std::shared_ptr<SPNewCardInfo>& info);
    explicit SPCardRightView(const std::shared_ptr<SPNewCardInfo>& info);
    ~SPCardRightView() override;

    // ---- rotation
    // Turns the form for the orientation within an animation of that duration; while
    // the keyboard shows, the form goes back to the frame kept for its hiding.
    void setLayoutSubviewsDuration(UIInterfaceOrientation orientation, double duration);
    // Presents the certificate list again when it is up.
    void didRotateFromInterface(UIInterfaceOrientation fromOrientation);

    // ---- button actions
    void confirmAddCardBtnClick(const std::shared_ptr<NSObject>& sender);
    void checkCancelButton(const std::shared_ptr<NSObject>& sender);
    void certificateBtnClick(const std::shared_ptr<NSObject>& sender);
    void selectBtnClick(const std::shared_ptr<NSObject>& sender);
    void protocolBtnClick(const std::shared_ptr<NSObject>& sender);
    void checkProtocolConfirmButton(const std::shared_ptr<NSObject>& sender);
    // The end of the agreement layer's fading out removes it.
    void animationDidStopFinishedContext(const std::string& animationID, bool finished, const Value& context);

    // ---- answers
    void newCardConfirmResponse(const std::shared_ptr<SPSignNewCardInfo>& info);
    void newCardProtcolInfo(const std::shared_ptr<SPProtcolInfo>& info);

    // ---- errors
    // The error tip under the field, unless one shows already.
    void showErrorFrameErrMsg(const std::shared_ptr<UITextField>& field, const std::string& message);
    // Empties the current field and shows the tip under it.
    void showErrorMessage(const std::string& message);
    // The message banner above the fields.
    void showCardErrorMessage(const std::string& message);
    void disableCardErrorMessage();

    // ---- SPCertificateTypeViewControllerDelegate
    void selectOneCertTypeAndValue(const std::string& name, const std::string& type) override;

    // ---- UITextFieldDelegate, UITextViewDelegate, UIPopoverControllerDelegate
    void textFieldDidBeginEditing(UITextField* textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField* textField) override;
    bool textFieldShouldClear(UITextField* textField) override;
    bool textViewShouldBeginEditing(UITextView*) override { return false; }
    bool popoverControllerShouldDismissPopover(UIPopoverController* popover) override;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

    // ---- parts and state
    const std::shared_ptr<SPNewCardInfo>& newCardInfo() const { return newCardInfo_; }
    const std::shared_ptr<SPNeedInputData>& needInputData() const { return needInputData_; }
    const std::shared_ptr<SPProtcolInfo>& protcolInfo() const { return protcolInfo_; }
    const std::shared_ptr<SPTextField>& expDateTxt() const { return expDateTxt_; }
    const std::shared_ptr<SPTextField>& cvv2Txt() const { return cvv2Txt_; }
    const std::shared_ptr<SPTextField>& realnameTxt() const { return realnameTxt_; }
    const std::shared_ptr<SPTextField>& identityTxt() const { return identityTxt_; }
    const std::shared_ptr<SPTextField>& phoneTxt() const { return phoneTxt_; }
    const std::shared_ptr<SPTextField>& paypwdTxt() const { return paypwdTxt_; }
    const std::shared_ptr<SPButton>& selectCertBtn() const { return selectCertBtn_; }
    const std::shared_ptr<SPButton>& confirmBtn() const { return confirmBtn_; }
    const std::shared_ptr<SPButton>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<SPButton>& saveCardBtn() const { return saveCardBtn_; }
    const std::shared_ptr<SPButton>& protocolBtn() const { return protocolBtn_; }
    const std::shared_ptr<UIImageView>& selectImgv() const { return selectImgv_; }
    const std::shared_ptr<SPScrollView>& bgSv() const { return bgSv_; }
    const std::shared_ptr<UIView>& cardlV() const { return cardlV_; }
    const std::shared_ptr<SPCardLeftView>& tPCardLeftView() const { return tPCardLeftView_; }
    std::shared_ptr<UITextField> tempTextfield() const { return tempTextfield_.lock(); }
    std::shared_ptr<UITextField> errorTxt() const { return errorTxt_.lock(); }
    const std::shared_ptr<SPErrorImageView>& errorImgv() const { return errorImgv_; }
    const std::shared_ptr<UIView>& errorInfoView() const { return errorInfoView_; }
    int errorInfoInt() const { return errorInfoInt_; }
    const std::shared_ptr<UIView>& protocolV() const { return protocolV_; }
    const std::shared_ptr<SPButton>& protocolConfirmBtn() const { return protocolConfirmBtn_; }
    const std::shared_ptr<UITextView>& protcolTxtView() const { return protcolTxtView_; }
    const std::shared_ptr<UIPopoverController>& popoverView() const { return popoverView_; }
    bool isPopoverViewUp() const { return isPopoverViewUp_; }
    // The name of the identity-document type chosen.
    const std::string& certTypeName() const { return certTypeName_; }
    bool select() const { return select_; }
    bool keyboard() const { return keyboard_; }
    const CGRect& rect() const { return rect_; }

private:
    // The text field of one input, laid out at y with its tag; y moves past it.
    std::shared_ptr<SPTextField> addField(double& y, const std::string& placeholder, UIKeyboardType keyboardType,
                                          UIReturnKeyType returnKey, const std::string& caption);
    // A picker-styled button at y with a picture beside it; y does not move.
    std::shared_ptr<SPButton> addPickerButton(double y, const std::string& title, const std::string& action,
                                              const std::string& picture, const CGRect& pictureFrame,
                                              std::shared_ptr<UIImageView>* pictureView = nullptr);
    void buildAgreementLayer();
    void observeKeyboard();
    void keyboardWillShow(const std::shared_ptr<NSNotification>& notification);
    void keyboardWillHide(const std::shared_ptr<NSNotification>& notification);
    void presentCertificateList();

    // The form's own text field behind a delegate call's pointer.
    std::shared_ptr<SPTextField> fieldFor(const UITextField* textField) const;
    // Whether some text field other than `except` has text.
    bool othersHaveText(const UITextField* except) const;
    void resignCurrentField();
    // Makes the field the current one and the one in error, empties it and shows the tip.
    void failField(const std::shared_ptr<SPTextField>& field, const std::string& message);
    void dropErrorTip();
    void postCancel(bool withForm);
    // Moves every view of the fields' column down by dy.
    void shiftFields(double dy);

    std::shared_ptr<SPNewCardInfo> newCardInfo_;
    std::shared_ptr<SPNeedInputData> needInputData_;
    std::shared_ptr<SPProtcolInfo> protcolInfo_;
    std::shared_ptr<SPTextField> expDateTxt_, cvv2Txt_, realnameTxt_, identityTxt_, phoneTxt_, paypwdTxt_;
    std::shared_ptr<SPButton> selectCertBtn_, confirmBtn_, cancelBtn_, saveCardBtn_, protocolBtn_, protocolConfirmBtn_;
    std::shared_ptr<UIImageView> selectImgv_;
    std::shared_ptr<SPScrollView> bgSv_;
    std::shared_ptr<UIView> cardlV_;
    std::shared_ptr<SPCardLeftView> tPCardLeftView_;
    std::weak_ptr<UITextField> tempTextfield_, errorTxt_;
    std::shared_ptr<SPErrorImageView> errorImgv_;
    std::shared_ptr<UIView> errorInfoView_;
    int errorInfoInt_ = 0;
    std::shared_ptr<UIView> protocolV_;
    std::shared_ptr<UITextView> protcolTxtView_;
    std::shared_ptr<UIPopoverController> popoverView_;
    bool isPopoverViewUp_ = false;
    std::string certTypeName_;
    int64_t tagInt_ = kFirstFieldTag;
    bool select_ = true;
    bool keyboard_ = false;
    CGRect rect_{};
};
