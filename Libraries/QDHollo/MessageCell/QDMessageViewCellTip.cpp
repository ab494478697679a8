/*
 * Builds a tip whose label uses an 11-point system font in grey, centred text and a clear
 * background, and is sized to its text. The tip keeps its 60 x 21 frame unless the text plus its
 * margins is wider, and then the label is centred on whole points.
 */
#include "Libraries/QDHollo/MessageCell/QDMessageViewCellTip.h"

#include <cmath>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDMessageViewCellTip)

namespace {
constexpr double kCellTipGrey = 136.0 / 255.0;
}

QDMessageViewCellTip::QDMessageViewCellTip(const std::string& tip)
    : UIImageView(CGRectMake(0, 0, kMinimumWidth, kHeight)) {
    label_ = std::make_shared<UILabel>();
    label_->setFont(UIFont::systemFontOfSize(kFontSize));
    label_->setTextColor(UIColor::colorWithRedGreenBlueAlpha(kCellTipGrey, kCellTipGrey, kCellTipGrey, 1));
    label_->setTextAlignment(UITextAlignmentCenter);
    label_->setBackgroundColor(UIColor::clearColor());
    label_->setText(tip);
    label_->sizeToFit();
    const CGSize text = label_->frame().size;
    // Text 50 wide gives 50 + 22 = 72 > 60, so the tip becomes 72 wide and the label sits at x =
    // floor((72 - 50) / 2) = 11. Text 30 wide keeps the width at 60.
    if (text.width + kTextMargins > kMinimumWidth) setFrame(CGRectMake(0, 0, text.width + kTextMargins, kHeight));
    const CGSize size = bounds().size;
    label_->setFrame(CGRectMake(std::floor((size.width - text.width) / 2), std::floor((size.height - text.height) / 2),
                                text.width, text.height));
    addSubview(label_);
}
