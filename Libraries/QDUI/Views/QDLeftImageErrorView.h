// The compact error or empty view: an image button at the left of a title, the pair
// centred horizontally on one row at the view's voz margin (a third of the height
// when the margin is 0; that value is kept for later layouts). The owner sets the
// title's font and colour.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIButton;
class UIImage;
class UILabel;

class QDLeftImageErrorView : public UIView {
    QD_CLASS(QDLeftImageErrorView, UIView)
public:
    static constexpr double kImageTitleGap = 10;

    QDLeftImageErrorView() = default;

    // With an image, a clear button sized to it showing the image (the selected image
    // when selected) that sends the selector to the target on touch-up-inside; with a
    // title, a clear label. Either may be absent (nil image, empty title).
    static std::shared_ptr<QDLeftImageErrorView> initWithTitleImageSelectedImageTargetSelectorVozMargin(
        const std::string& title, std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> selectedImage,
        NSObject* target, const std::string& selector, int vozMargin);

    const std::shared_ptr<UIButton>& leftImageButton() const { return leftImageButton_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    int vozMargin() const { return vozMargin_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIButton> leftImageButton_;
    std::shared_ptr<UILabel> titleLabel_;
    int vozMargin_ = 0;
};
