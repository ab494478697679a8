/*
 * Builds one settings row: a stretched background image filling the frame, a left-aligned 18-point
 * grey title sized to its text, and a switch pinned to the right edge that starts off. Value
 * changes are forwarded to the given target and method only when both are supplied. setSwitch
 * later moves the switch without animation.
 */
#include "SPPasswordSwichControl.h"

#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"

QD_IMPLEMENT_CLASS(SPPasswordSwichControl)

SPPasswordSwichControl::SPPasswordSwichControl(const CGRect& frame, const std::string& changeMethod, NSObject* target)
    : UIView(frame) {
    double width = frame.size.width, height = frame.size.height;
    auto background = std::make_shared<UIImageView>(CGRectMake(0, 0, width, height));
    background->setImage(SPUIToolsFunction::stretch("nopasswordbg"));
    addSubview(background);

    titleLabel_ = std::make_shared<UILabel>(CGRectMake(10, 12, 200, 30));
    titleLabel_->setFont(UIFont::systemFontOfSize(18));
    titleLabel_->setTextColor(SPPub::colorWithGrey(51));
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setTextAlignment(UITextAlignmentLeft);
    titleLabel_->setText(kTitle);
    titleLabel_->sizeToFit();
    addSubview(titleLabel_);

    // The switch's x is the frame width minus its own fixed width, so it sits flush with the right
    // edge.
    passwordSwich_ = std::make_shared<UISwitch>(CGRectMake(width - UISwitch::kWidth, 9, UISwitch::kWidth, UISwitch::kHeight));
    passwordSwich_->setOn(false);
    if (target && !changeMethod.empty())
        passwordSwich_->addTargetActionForControlEvents(target, changeMethod, UIControlEventValueChanged);
    addSubview(passwordSwich_);
}

void SPPasswordSwichControl::setSwitch(bool on) {
    // Guarded because setPasswordSwich can replace the switch with null.
    if (passwordSwich_) passwordSwich_->setOnAnimated(on, false);
}
