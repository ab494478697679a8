/*
 * Builds the fixed subviews of one shop result row in the constructor, fills them from a
 * QDXShopSearchItem in setObject, and corrects widths and right-side positions in layoutSubviews
 * for the current orientation. shopItem_ records the item on show, so a repeated setObject with
 * the same item is skipped.
 */
#include "QDXShopSearchItemCell.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "QDItemListCellSupport.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXShopSearchItemCell)

namespace {

constexpr CGRect kShopRowPictureFrame{{20, 15}, {130, 130}};
constexpr double kShopRowTextX = 170;
constexpr double kShopRowTop = 15;
constexpr double kShopRowLineHeight = 24;
constexpr double kShopRowCreditGap = 15;
constexpr double kShopRowCreditWidth = 225;
constexpr double kShopRowMallIconSide = 16;
constexpr double kShopRowRightInset = 200, kShopRowRightWidth = 180;

// Makes a small-font label on a clear background and adds it to content; right-aligned labels keep
// their distance from the right edge when the content widens.
std::shared_ptr<UILabel> shopRowLabel(UIView& content, const CGRect& frame, const char* colour, bool right) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(QDXStyleSheet::globalFont("smallFont"));
    label->setTextColor(QDXStyleSheet::globalColor(colour));
    label->setBackgroundColor(UIColor::clearColor());
    if (right) {
        label->setTextAlignment(UITextAlignmentRight);
        label->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    }
    content.addSubview(label);
    return label;
}

}  // namespace

QDXShopSearchItemCell::QDXShopSearchItemCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto* content = contentView().get();

    pictureView_ = std::make_shared<RemoteImageView>(kShopRowPictureFrame);
    pictureView_->setContentMode(UIViewContentModeScaleToFill);
    pictureView_->setClipsToBounds(true);
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage130(*pictureView_);
    content->addSubview(pictureView_);

    // Frames start at the landscape widths; layoutSubviews resets them for the current
    // orientation.
    titleLabel_ = shopRowLabel(*content, CGRectMake(kShopRowTextX, kShopRowTop, kLandscapeTitleWidth, kShopRowLineHeight),
                               "light102GrayColor", false);
    keyBizLabel_ = shopRowLabel(
        *content,
        CGRectMake(kShopRowTextX, CGRectGetMaxY(titleLabel_->frame()), kLandscapeKeyBizWidth, kShopRowLineHeight),
        "light136GrayColor", false);
    // The title sits at y 15 and the main business line at 39, each 24 high, so the credit line
    // starts at 39 + 24 + 15 = 78.
    const double creditY = CGRectGetMaxY(keyBizLabel_->frame()) + kShopRowCreditGap;
    creditView_ = std::make_shared<QDUserCreditView>(
        CGRectMake(kShopRowTextX, creditY, kShopRowCreditWidth, kShopRowLineHeight));
    content->addSubview(creditView_);
    // The mall mark shares the credit view's origin; setObject shows exactly one of the two.
    mallIconView_ = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kMallIconURL));
    mallIconView_->setFrame(CGRectMake(kShopRowTextX, creditY, kShopRowMallIconSide, kShopRowMallIconSide));
    mallIconView_->setHidden(true);
    content->addSubview(mallIconView_);

    // A first x from the content's width at construction; layoutSubviews recomputes it from the
    // width the content has then.
    const double rightX = content->bounds().size.width - kShopRowRightInset;
    sellerLabel_ = shopRowLabel(*content, CGRectMake(rightX, kShopRowTop, kShopRowRightWidth, kShopRowLineHeight),
                                "light102GrayColor", true);
    locationLabel_ = shopRowLabel(
        *content, CGRectMake(rightX, CGRectGetMaxY(sellerLabel_->frame()), kShopRowRightWidth, kShopRowLineHeight),
        "light136GrayColor", true);
}

void QDXShopSearchItemCell::setObject(std::shared_ptr<NSObject> object) {
    auto item = std::dynamic_pointer_cast<QDXShopSearchItem>(object);
    // The base cell always receives the object, even when the row is not refilled.
    TableViewCell::setObject(object);
    // A null or foreign object casts to null and is never taken as the same item, so it blanks the
    // row through the empty item below.
    if (item && item == shopItem_) return;
    shopItem_ = std::move(item);
    const QDXShopSearchItem empty;
    const QDXShopSearchItem& shop = shopItem_ ? *shopItem_ : empty;
    const std::string picture = QDDataItem::textOrEmpty(shop.shopPicUrl());
    // The image size is appended twice to the picture path: shopPicUrl "abc" becomes
    // "abc_160x160.jpg"; no picture gives an empty path.
    pictureView_->setUrlPath(picture.empty() ? std::string()
                                             : NSString::stringWithFormat("%@_%dx%d.jpg", picture,
                                                                          int64_t(shop.imageSize()),
                                                                          int64_t(shop.imageSize())));
    titleLabel_->setText(QDDataItem::textOrEmpty(shop.shopTitle()));
    keyBizLabel_->setText(NSString::stringWithFormat(kKeyBizFormat, QDDataItem::textOrEmpty(shop.shopKeyBiz())));
    sellerLabel_->setText(NSString::stringWithFormat(kSellerFormat, QDDataItem::textOrEmpty(shop.sellerNick())));
    // An empty location leaves the label blank instead of showing the prefix alone.
    locationLabel_->setText(QDDataItem::isEmpty(shop.shopLocation())
                                ? std::string()
                                : NSString::stringWithFormat(kLocationFormat, *shop.shopLocation()));
    creditView_->sellerCreditViewWithLevel(shop.sellerCredit());
    // Credit icons and the mall mark exclude each other: a mall shop hides the credit.
    creditView_->setHidden(shop.isRegalo());
    mallIconView_->setHidden(!shop.isRegalo());
    setNeedsLayout();
}

void QDXShopSearchItemCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Widths follow the root orientation, not the cell's own size.
    const bool landscape = QDOrientation::rootOrientationIsLandscape();
    const double contentWidth = contentView()->bounds().size.width;
    auto setWidth = [](UILabel& label, double width) {
        CGRect frame = label.frame();
        frame.size.width = width;
        label.setFrame(frame);
    };
    setWidth(*titleLabel_, landscape ? kLandscapeTitleWidth : kPortraitWidth);
    setWidth(*keyBizLabel_, landscape ? kLandscapeKeyBizWidth : kPortraitWidth);
    for (const auto& label : {sellerLabel_, locationLabel_}) {
        CGRect frame = label->frame();
        frame.size.width = landscape ? kLandscapeRightWidth : kPortraitWidth;
        // Right-aligned to the content edge: at width 768 in landscape x = 768 − 400 − 20 = 348,
        // in portrait 768 − 240 − 20 = 508.
        frame.origin.x = contentWidth - frame.size.width - kRightMargin;
        label->setFrame(frame);
    }
}

void QDXShopSearchItemCell::setHighlightedAnimated(bool highlighted, bool animated) {
    TableViewCell::setHighlightedAnimated(highlighted, animated);
    QDItemListCellSupport::setHighlightCover(*contentView(), highlightCover_, highlighted);
}

void QDXShopSearchItemCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Drops the old shop's picture so it cannot show on the next row while the new one loads.
    pictureView_->unsetImage();
    shopItem_.reset();  // the same row shown again is filled again
}

double QDXShopSearchItemCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return kRowHeight;
}
