// The offer badge of a card face, by type:
//   0  the picture "discountimg" filling the frame, no text;
//   1  the picture "discount" with the title, white 12-point, centred over it;
//   2  the picture "discount" with "满<title>" at (5, 5) and "减<content>" under it
//      (y 24, or 19 without a title line), each line only when its text is given;
// any other type shows nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

class SPDiscountControl : public UIView {
    QD_CLASS(SPDiscountControl, UIView)
public:
    static constexpr double kTextInset = 5;
    static constexpr double kTextLineHeight = 14;
    static constexpr double kSecondLineY = 24;
    static constexpr double kOnlyLineY = 19;

    SPDiscountControl() : SPDiscountControl(CGRectZero, 99, std::nullopt, std::nullopt) {}
    // initWithFrame:setType:setTitle:setContent:.
    SPDiscountControl(const CGRect& frame, unsigned type, const std::optional<std::string>& title,
                      const std::optional<std::string>& content);

    unsigned type() const { return type_; }
    const std::shared_ptr<UIImageView>& backgroundView() const { return background_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }

private:
    unsigned type_ = 0;
    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<UILabel> titleLabel_, contentLabel_;
};
