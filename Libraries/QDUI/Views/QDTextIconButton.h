// A button that shows a text and an icon side by side, 4 points apart, centred as one
// group, each centred vertically; with only one of them, that one is centred. The
// text label's font and colour are set by the button's user.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"

class UIImage;
class UIImageView;
class UILabel;

class QDTextIconButton : public UIButton {
    QD_CLASS(QDTextIconButton, UIButton)
public:
    static constexpr double kTextIconSpace = 4;

    QDTextIconButton() : QDTextIconButton(CGRectZero) {}
    explicit QDTextIconButton(const CGRect& frame) : UIButton(frame) {}

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::shared_ptr<UIImage>& iconImage() const { return iconImage_; }
    void setIconImage(std::shared_ptr<UIImage> image);
    // Made (and added) on first use: zero frame, clear, no user interaction.
    const std::shared_ptr<UILabel>& textLabel();
    void setTextLabel(std::shared_ptr<UILabel> label) { textLabel_ = std::move(label); }
    // Made (and added) on first use.
    const std::shared_ptr<UIImageView>& iconView();
    void setIconView(std::shared_ptr<UIImageView> view) { iconView_ = std::move(view); }

    void layoutSubviews() override;

private:
    std::string text_;
    std::shared_ptr<UIImage> iconImage_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UIImageView> iconView_;
};
