// The check-code row (130 high, not highlighted): the check-code picture with its
// refresh button beside it, and under them "请输入验证码" with the field, the group
// centred in a 250-point column. Refresh drops the picture's address from the URL
// cache's memory and disk and loads it again, so the server gives a new code for the
// same address. The field's begin and end of editing go to the delegate (not retained).
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/WeakDelegate.h"
#include "QDXCreateOrderCheckCodeDelegate.h"

class RemoteImageView;
class UIButton;
class UILabel;

class QDXCreateOrderCheckCodeCell : public TableViewCell, public UITextFieldDelegate {
    QD_CLASS(QDXCreateOrderCheckCodeCell, TableViewCell)
public:
    static constexpr double kRowHeight = 130;
    static constexpr double kColumnWidth = 250;
    static constexpr double kPictureTop = 18;
    static constexpr CGSize kPictureSize{116, 42};
    static constexpr double kRefreshGap = 2;
    static constexpr CGSize kRefreshSize{96, 42};
    static constexpr double kLabelGap = 10;
    static constexpr CGSize kLabelSize{120, 42};
    static constexpr CGSize kFieldSize{112, 44};
    static constexpr const char* kInputText = "请输入验证码";
    static constexpr const char* kRefreshImageURL = "bundle://checkcode_refresh_button.png";
    static constexpr const char* kFieldImageURL = "bundle://checkcode_input_background.png";

    QDXCreateOrderCheckCodeCell();

    const std::shared_ptr<RemoteImageView>& checkCodeImage() const { return checkCodeImage_; }
    const std::shared_ptr<UIButton>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<UILabel>& inputLabel() const { return inputLabel_; }
    const std::shared_ptr<UITextField>& checkCodeTextField() const { return checkCodeTextField_; }
    QDXCreateOrderCheckCodeDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDXCreateOrderCheckCodeDelegate> delegate) { delegate_ = std::move(delegate); }

    // Registered as "refreshButtonClicked:".
    void refreshButtonClicked(const std::shared_ptr<NSObject>& sender);

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }

    void textFieldDidBeginEditing(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;

private:
    std::shared_ptr<RemoteImageView> checkCodeImage_;
    std::shared_ptr<UIButton> refreshButton_;
    std::shared_ptr<UILabel> inputLabel_;
    std::shared_ptr<UITextField> checkCodeTextField_;
    WeakDelegate<QDXCreateOrderCheckCodeDelegate> delegate_;
};
