/*
 * Lays out the account line once, at construction. The title label sits at the left margin, and
 * the account label is placed by the title's measured width. Under them is a separator image that
 * stretches with the view's width.
 */
#include "SPConfirmView.h"

#include "Libraries/SPForQuenda/Models/SPCaisherBalanceInfo.h"
#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(SPConfirmView)

namespace {

constexpr int kConfirmTitleStyle = 4;
constexpr int kConfirmAccountStyle = 12;
constexpr double kConfirmTitleFontSize = 14;

}  // namespace

SPConfirmView::SPConfirmView(const std::shared_ptr<SPCaisherBalanceInfo>& info, const CGRect& frame)
    : UIView(frame) {
    titleLabel_ = std::make_shared<SPLabel>(CGRectMake(kLeft, kTop, kTitleWidth, kLabelHeight), kConfirmTitleStyle);
    titleLabel_->setText(kAccountTitle);
    addSubview(titleLabel_);
    // The account label's x is the title's width in a 14-point system font plus the margin, not
    // kTitleWidth; a title measuring 70 points puts it at x = 90.
    double titleWidth = sizeWithFont(kAccountTitle, *UIFont::systemFontOfSize(kConfirmTitleFontSize)).width;
    accountLabel_ = std::make_shared<SPLabel>(CGRectMake(titleWidth + kLeft, kTop, kAccountWidth, kLabelHeight),
                                              kConfirmAccountStyle);
    // A null info leaves the account empty.
    accountLabel_->setText(info ? info->logonId() : "");
    addSubview(accountLabel_);
    lineImgv_ = std::make_shared<UIImageView>(CGRectMake(kLeft, kLineY, frame.size.width - 2 * kLeft, kLineHeight));
    lineImgv_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    lineImgv_->setImage(ResCache::LoadImageRes("account_line.png"));
    addSubview(lineImgv_);
}
