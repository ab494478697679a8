// A one-line notice: a small kit picture at (0, 2) at its own size and, 5 points
// right of it, a text in the kit's tip font, centred vertically. The card carousel
// uses it for the no-password notice.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

class SPLabelWithImage : public UIView {
    QD_CLASS(SPLabelWithImage, UIView)
public:
    static constexpr double kImageTop = 2;
    static constexpr double kTextGap = 5;

    SPLabelWithImage() : SPLabelWithImage(CGRectZero, "", "") {}
    // initWithFrame:setImageName:setContent:.
    SPLabelWithImage(const CGRect& frame, const std::string& imageName, const std::string& content);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> label_;
};
