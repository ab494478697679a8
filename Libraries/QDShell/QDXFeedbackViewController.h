// The feedback screen: a text input, "提  交" (enabled while the text holds more than
// white space), a tip line and a button to the store's review page. A send records
// "Button-Send", shows "正在发送..." over the input and goes through QDFeedbackModel
// with the app and system versions in front of the text; success shows the check mark
// for 0.6 s and 0.5 s later empties the text and pops the screen with a fade, failure
// keeps the text. The x positions follow the root orientation (landscape / portrait).
// Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDShell/QDFeedbackModel.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIViewController.h"

class QDTextView;
class UIButton;
class UIImageView;
class UILabel;

class QDXFeedbackViewController : public UIViewController, public ModelDelegate, public UITextViewDelegate {
    QD_CLASS(QDXFeedbackViewController, UIViewController)
public:
    static constexpr const char* kSendingText = "正在发送...";
    static constexpr const char* kSuccessText = "提交成功,感谢您的反馈";
    static constexpr const char* kFailureText = "提交失败,请重新提交";
    static constexpr const char* kSendControl = "Button-Send";
    static constexpr const char* kSubmitTitle = "提  交";
    static constexpr double kResultHUDDelay = 0.6;
    static constexpr double kQuitDelay = 0.5;
    // How a disabled submit button shows: faded, so that it does not look like one to tap.
    static constexpr double kDisabledSubmitAlpha = 0.45;

    QDXFeedbackViewController() = default;
    ~QDXFeedbackViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void layoutSubviews();

    void sendFeedback(const std::shared_ptr<NSObject>& sender);
    void gotoAppstore(const std::shared_ptr<NSObject>& sender);
    void quitFeedback(const std::shared_ptr<NSObject>& sender);
    void dismissKeyboard(const std::shared_ptr<NSObject>& sender);

    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void textViewDidChange(UITextView* textView) override;

    const std::shared_ptr<QDFeedbackModel>& feedbackModel();
    const std::shared_ptr<QDTextView>& feedbackTextView() const { return feedbackTextView_; }
    const std::shared_ptr<UIImageView>& inputBg() const { return inputBg_; }
    const std::shared_ptr<UIButton>& submitButton() const { return submitButton_; }
    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<UIButton>& appstoreButton() const { return appstoreButton_; }

    // The store's review page of this application (its identifier is shell.appStoreIdentifier).
    static std::string reviewURL();

private:
    // Enables the submit button (and shows it so) or disables it.
    void setSubmitEnabled(bool enabled);
    std::shared_ptr<QDFeedbackModel> feedbackModel_;
    std::shared_ptr<QDTextView> feedbackTextView_;
    std::shared_ptr<UIImageView> inputBg_;
    std::shared_ptr<UIButton> submitButton_;
    std::shared_ptr<UILabel> tipLabel_;
    std::shared_ptr<UIButton> appstoreButton_;
};
