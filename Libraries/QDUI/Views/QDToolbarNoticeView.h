// The notice strip the toolbar container lays over the voz of its content: white
// text on black at 0.6 over the content, any number of lines, and a 30 x 30 close
// button ("bundle://toolbar_notice_close.png") at the upper right. With a text it is
// as high as the text (measured 40 points narrower than the strip) plus 12.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIButton;
class UILabel;

class QDToolbarNoticeView : public UIView {
    QD_CLASS(QDToolbarNoticeView, UIView)
public:
    static constexpr const char* kCloseImageURL = "bundle://toolbar_notice_close.png";
    static constexpr double kCloseButtonSide = 30;

    QDToolbarNoticeView() : QDToolbarNoticeView(CGRectZero) {}
    explicit QDToolbarNoticeView(const CGRect& frame);

    const std::string& notice() const { return notice_; }
    // Puts the text into the label.
    void setNotice(const std::string& notice);
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UILabel>& noticeLabel() const { return noticeLabel_; }

    void layoutSubviews() override;

private:
    std::string notice_;
    std::shared_ptr<UILabel> noticeLabel_;
    std::shared_ptr<UIButton> closeButton_;
};
