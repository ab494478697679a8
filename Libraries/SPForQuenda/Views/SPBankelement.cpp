/*
 * A bank tile for the bank picker. It is a button the size of the tile that shows the bank's logo,
 * or the bank's name when there is no logo. A tap on it hands the tile's bank info to whichever
 * object was set as target, through the selector stored with setFunctioncallback.
 */
#include "SPBankelement.h"

#include "Libraries/SPForQuenda/Models/SPBankInfo.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"

// Registers bankButtonClick: so the action string given to the button below resolves to the
// member.
QD_REGISTER_CLASS(SPBankelement, b) { b.selector("bankButtonClick:", &SPBankelement::bankButtonClick); }

SPBankelement::SPBankelement(const CGRect& frame, std::shared_ptr<SPBankInfo> bankInfo)
    : UIView(frame), bankInfo_(std::move(bankInfo)) {
    // A null bank info is replaced by an empty one, so bankCode, bankName and the tap callback
    // always have an object to work with.
    if (!bankInfo_) bankInfo_ = std::make_shared<SPBankInfo>();
    button_ = std::make_shared<UIButton>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    // The logo is the bundle picture named by the bank code; a missing picture falls back to a
    // title.
    if (auto logo = SPUIToolsFunction::loadimage(bankInfo_->bankCode())) {
        button_->setImageForState(logo, UIControlStateNormal);
    } else {
        button_->setTitleForState(bankInfo_->bankName(), UIControlStateNormal);
        button_->setTitleColorForState(UIColor::blackColor(), UIControlStateNormal);
    }
    // The plain look is "bankunselected" and the pressed look is "bankselected".
    button_->setBackgroundImageForState(SPUIToolsFunction::loadimage("bankunselected"), UIControlStateNormal);
    button_->setBackgroundImageForState(SPUIToolsFunction::loadimage("bankselected"), UIControlStateHighlighted);
    button_->setSelected(false);
    button_->setExclusiveTouch(true);
    button_->addTargetActionForControlEvents(this, "bankButtonClick:", UIControlEventTouchUpInside);
    addSubview(button_);
}

void SPBankelement::bankButtonClick(const std::shared_ptr<NSObject>&) {
    // The target is held weakly, so a tap after the target is gone does nothing.
    if (auto* target = target_.get()) target->performSelectorWithObject(functioncallback_, Value(bankInfo_));
}
