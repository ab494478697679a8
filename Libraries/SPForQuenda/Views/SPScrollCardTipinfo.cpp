/*
 * Rebuilds the tip bar's contents from scratch on each reload. The constructor only sets how the
 * bar looks. reloadWithTypeCount clears every subview and lays out one of two things: for type 1,
 * a text with a count badge to its right; for any other type, a picture with a text to its right.
 */
#include "SPScrollCardTipinfo.h"

#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(SPScrollCardTipinfo)

SPScrollCardTipinfo::SPScrollCardTipinfo(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(SPPub::colorWithRedGreenBlue(230, 225, 220));
    setAlpha(1);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    setAutoresizesSubviews(true);
    setClipsToBounds(true);
}

void SPScrollCardTipinfo::reloadWithTypeCount(int type, int count) {
    // A copy of the subview list is walked, because removeFromSuperview changes the list during
    // the loop.
    for (const auto& child : std::vector<std::shared_ptr<UIView>>(subviews())) child->removeFromSuperview();
    type_ = type;
    // Only the type 1 path sets a count label again, so after any other type countLabel() returns
    // null.
    countLabel_.reset();
    double width = bounds().size.width, height = bounds().size.height;
    if (type == 1) {
        textLabel_ =
            SPUIToolsFunction::creatcontentlabelSetString(CGRectMake(kLeft, 0, width, height), kSavedCardText);
        addSubview(textLabel_);
        // The badge starts right after the text, measured in the system font at kTextFontSize. For
        // example, a text 150 wide puts the badge at x 20 + 150 + 3 = 173.
        double textWidth = sizeWithFont(kSavedCardText, *UIFont::systemFontOfSize(kTextFontSize)).width;
        auto badge = SPUIToolsFunction::loadimage("backnumber");
        // A missing image gives a frame of zero size instead of a dereference.
        CGSize size = badge ? badge->size() : CGSizeZero;
        CGRect badgeFrame = CGRectMake(kLeft + textWidth + kBadgeGap, kBadgeTop, size.width, size.height);
        imageView_ = std::make_shared<UIImageView>(badgeFrame);
        imageView_->setImage(badge);
        addSubview(imageView_);
        // The count shares the badge's frame, so it sits centred on the badge in white.
        countLabel_ = SPUIToolsFunction::createTiplabelSetString(badgeFrame, NSString::stringWithFormat("%d", count));
        countLabel_->setTextColor(UIColor::whiteColor());
        countLabel_->setTextAlignment(UITextAlignmentCenter);
        addSubview(countLabel_);
        return;
    }
    auto picture = SPUIToolsFunction::loadimage("fastpay");
    CGSize size = picture ? picture->size() : CGSizeZero;
    // The picture is centred vertically. In a 50-high bar, a 30-high picture gets y (50 − 30) / 2
    // = 10.
    imageView_ = std::make_shared<UIImageView>(CGRectMake(kLeft, (height - size.height) / 2, size.width, size.height));
    imageView_->setImage(picture);
    addSubview(imageView_);
    textLabel_ = SPUIToolsFunction::creatcontentlabelSetString(
        CGRectMake(kLeft + size.width + kFastPayGap, 0, width, height), kQuickPayText);
    addSubview(textLabel_);
}
