/*
 * Builds the my-information head row. The constructor adds the avatar, its border, two caption
 * labels, two credit views and the separator once. setObject fills them from a QDUserHeadItem.
 * layoutSubviews sizes the two caption labels to their text and puts both credit views just past
 * the wider caption, so the two icon rows line up.
 */
#include "Libraries/QDXScreens/Account/QDUserHeadItemCell.h"

#include <algorithm>

#include "Libraries/QDUI/Views/QDTableCellParts.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/Account/QDUserHeadItem.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Style/ImageStyle.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDUserHeadItemCell)

QDUserHeadItemCell::QDUserHeadItemCell() : TableTextItemCell(UITableViewCellStyleDefault) {
    // The head row does not highlight when touched.
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    imageView2_ = std::make_shared<RemoteImageView>(CGRectZero);
    // Masking to bounds makes the corner radius clip the avatar picture.
    imageView2_->layer()->setMasksToBounds(true);
    imageView2_->layer()->setCornerRadius(kAvatarCornerRadius);
    contentView()->addSubview(imageView2_);
    // Added after the avatar, so the 68-point border is drawn over the avatar's 60-point square,
    // which spans x 22 to 82.
    contentView()->addSubview(UIImageViewQDAdditions::initWithFrameImageName(kBorderFrame, kBorderImageName));

    // Each caption label starts as its format filled with an empty string, for example "买家信用:",
    // until an item arrives.
    auto numLabel = [this](const CGRect& frame, const char* format) {
        auto label = std::make_shared<UILabel>(frame);
        label->setFont(QDXStyleSheet::globalFont("smallFont"));
        label->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
        label->setBackgroundColor(UIColor::clearColor());
        label->setText(NSString::stringWithFormat(format, ""));
        contentView()->addSubview(label);
        return label;
    };
    buyerNumLabel_ = numLabel(kBuyerNumFrame, kBuyerNumFormat);
    sellerNumLabel_ = numLabel(kSellerNumFrame, kSellerNumFormat);
    // The starting x of 185 is replaced in layoutSubviews; the credit view forces its own 80 × 16
    // size.
    buyerLevelView_ = std::make_shared<QDUserCreditView>(CGRectMake(185, kBuyerNumFrame.origin.y, 0, 0));
    sellerLevelView_ = std::make_shared<QDUserCreditView>(CGRectMake(185, kSellerNumFrame.origin.y, 0, 0));
    contentView()->addSubview(buyerLevelView_);
    contentView()->addSubview(sellerLevelView_);
    separatorLineView_ = QDTableCellParts::addSeparatorLineView(*this);
}

void QDUserHeadItemCell::setObject(std::shared_ptr<NSObject> object) {
    // The same object does not reload: the avatar URL is not set again and the icons are not
    // redrawn.
    if (object == this->object()) return;
    TableTextItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDUserHeadItem>(object);
    // Any other object still reaches the base cell, but the avatar, captions and icons keep what
    // they showed before.
    if (!item) return;
    imageView2_->setDefaultImage(item->defaultImage);
    imageView2_->setUrlPath(item->imageURL);
    textLabel()->setText(item->text());
    // Font and colour are set after the base setObject, so these override whatever it applied to
    // the label.
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    textLabel()->setTextColor(UIColor::blackColor());
    buyerNumLabel_->setText(NSString::stringWithFormat(kBuyerNumFormat, item->buyerNum));
    sellerNumLabel_->setText(NSString::stringWithFormat(kSellerNumFormat, item->sellerNum));
    // Each call replaces the previous icons; a level outside 1 to 20 leaves the view empty.
    buyerLevelView_->buyerCreditViewWithLevel(item->buyerLevel);
    sellerLevelView_->sellerCreditViewWithLevel(item->sellerLevel);
    setNeedsLayout();
}

void QDUserHeadItemCell::layoutSubviews() {
    TableTextItemCell::layoutSubviews();
    auto item = std::dynamic_pointer_cast<QDUserHeadItem>(object());
    // The avatar takes the item's content mode and clipping only when imageStyle is an ImageStyle.
    if (auto style = item ? std::dynamic_pointer_cast<ImageStyle>(item->imageStyle) : nullptr) {
        imageView2_->setContentMode(style->contentMode());
        imageView2_->setClipsToBounds(true);
        imageView2_->setBackgroundColor(UIColor::clearColor());
    }
    // The frame is derived from the centre: (52 − 30, 49 − 30) gives an origin of (22, 19) for the
    // 60-point avatar.
    imageView2_->setFrame(CGRectMake(kAvatarCenter.x - kAvatarSize.width / 2, kAvatarCenter.y - kAvatarSize.height / 2,
                                     kAvatarSize.width, kAvatarSize.height));
    textLabel()->setFrame(kNickFrame);
    double widest = 0;
    // Each caption label is sized to its text's width, up to 200, at 15 high, and the wider of the
    // two is kept.
    for (const auto& label : {buyerNumLabel_, sellerNumLabel_}) {
        CGRect frame = label->frame();
        frame.size = CGSizeMake(label->sizeThatFits(CGSizeMake(kNickFrame.size.width, kNumLabelHeight)).width,
                                kNumLabelHeight);
        label->setFrame(frame);
        widest = std::max(widest, frame.size.width);
    }
    // Both credit views use the same x: with captions 70 and 64 wide, the icons start at 120 + 70
    // = 190.
    buyerLevelView_->setFrame(CGRectMake(kLevelViewX + widest, kBuyerNumFrame.origin.y, 80, 16));
    sellerLevelView_->setFrame(CGRectMake(kLevelViewX + widest, kSellerNumFrame.origin.y, 80, 16));
    // The separator sits at the row's bottom edge, y 101.
    separatorLineView_->setFrame(QDXStyleSheet::globalSeparatorLineViewFrameWithY(kRowHeight));
}

void QDUserHeadItemCell::didMoveToSuperview() {
    TableTextItemCell::didMoveToSuperview();
    // The avatar's background follows the cell's background once the cell is in a superview.
    imageView2_->setBackgroundColor(backgroundColor());
}

double QDUserHeadItemCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return kRowHeight;
}
