// Asks for the characters of a check-code picture when the messaging server wants one
// during login. The main screen presents it (in a navigation controller, as a form
// sheet); it answers the messaging user with the finish or give-up notification and
// dismisses itself.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"

class RemoteImageView;
class UIBarButtonItem;
class UILabel;

class QDChirpyCheckCodeViewController : public UIViewController, public UITextFieldDelegate {
    QD_CLASS(QDChirpyCheckCodeViewController, UIViewController)
public:
    QDChirpyCheckCodeViewController() = default;
    explicit QDChirpyCheckCodeViewController(std::string checkCodeURL);
    static std::shared_ptr<QDChirpyCheckCodeViewController> initWithCheckCodeURL(const std::string& checkCodeURL);

    const std::string& checkCodeURL() const { return checkCodeURL_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;

    // Bar-button actions.
    void finishButtonAction(const std::shared_ptr<NSObject>& sender);
    void cancelButtonAction(const std::shared_ptr<NSObject>& sender);

    const std::shared_ptr<UIBarButtonItem>& cancelButtonItem() const { return cancelButtonItem_; }
    const std::shared_ptr<UIBarButtonItem>& finishButtonItem() const { return finishButtonItem_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<RemoteImageView>& checkCodeImageView() const { return checkCodeImageView_; }
    const std::shared_ptr<UITextField>& checkCodeTextField() const { return checkCodeTextField_; }

private:
    void layoutCheckCodeViews();

    std::string checkCodeURL_;
    std::shared_ptr<UIBarButtonItem> cancelButtonItem_;
    std::shared_ptr<UIBarButtonItem> finishButtonItem_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<RemoteImageView> checkCodeImageView_;
    std::shared_ptr<UITextField> checkCodeTextField_;
};
