/*
 * Builds and fills the list-mode row for one search result. The constructor creates every subview
 * once, at fixed frames. setObject only records the row item weakly and its item strongly, then
 * asks for layout. layoutSubviews picks the widths for the root orientation, fills the picture and
 * every label from the item, and places the price column. Highlighting goes through the shared
 * cell support, and reuse clears the picture's image.
 */
#include "QDItemListTableViewCell.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "QDItemListCellSupport.h"
#include "QDItemServiceView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Packages/LineHeightLabel/LineHeightLabel.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDItemListTableViewCell)

namespace {

constexpr CGRect kItemRowPictureFrame{{20, 15}, {130, 130}};
constexpr CGRect kItemRowTitleFrame{{170, 15}, {225, 48}};
constexpr double kItemRowTitleLineHeight = 24;
constexpr double kItemRowTextLineHeight = 24;
constexpr double kItemRowSalesWidth = 225;
constexpr double kItemRowMallMarkSide = 16;
constexpr double kItemRowMallMarkGap = 6;
constexpr CGRect kItemRowPriceFrame{{400, 15}, {200, 24}};
constexpr double kItemRowServiceRightInset = 150;
constexpr double kItemRowServiceTop = 15;
constexpr double kItemRowServiceWidth = 130;
constexpr double kItemRowServiceHeight = 100;
constexpr double kItemRowTitleWhite = 0.4;
constexpr const char* kItemRowSalesFormat = "最近售出:%@件";
constexpr const char* kItemRowLocationFormat = "所在地: %@";
constexpr const char* kItemRowPostFeeFormat = "运费: %@";
constexpr const char* kItemRowSellerPaysPostage = "卖家承担运费";

// A label of the row in the small font on a clear ground, in the sheet's colour of that
// name (or white 0.4 without one), added to the content view.
template <class Label = UILabel>
std::shared_ptr<Label> itemRowLabel(UIView& content, const CGRect& frame, const char* colour) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(QDXStyleSheet::globalFont("smallFont"));
    // A null colour name falls back to white 0.4; the title and the struck price use this.
    label->setTextColor(colour ? QDXStyleSheet::globalColor(colour) : UIColor::colorWithWhiteAlpha(kItemRowTitleWhite, 1));
    label->setBackgroundColor(UIColor::clearColor());
    content.addSubview(label);
    return label;
}

}  // namespace

QDItemListTableViewCell::QDItemListTableViewCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto* content = contentView().get();

    pictureView_ = std::make_shared<RemoteImageView>(kItemRowPictureFrame);
    pictureView_->setContentMode(UIViewContentModeScaleAspectFill);
    pictureView_->setClipsToBounds(true);
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage130(*pictureView_);
    content->addSubview(pictureView_);

    titleLabel_ = itemRowLabel<LineHeightLabel>(*content, kItemRowTitleFrame, nullptr);
    titleLabel_->setLineHeight(kItemRowTitleLineHeight);
    titleLabel_->setNumberOfLines(2);

    // The sales label and the mall mark share the title's x of 170. Sales sit at y 63 (15 + 48)
    // and the mark at 63 + 24 + 6 = 93.
    const double x = kItemRowTitleFrame.origin.x;
    soldOutLabel_ = itemRowLabel(
        *content, CGRectMake(x, CGRectGetMaxY(kItemRowTitleFrame), kItemRowSalesWidth, kItemRowTextLineHeight),
        "light136GrayColor");

    mallMarkView_ = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kMallMarkImageURL));
    mallMarkView_->setFrame(CGRectMake(x, CGRectGetMaxY(soldOutLabel_->frame()) + kItemRowMallMarkGap,
                                       kItemRowMallMarkSide, kItemRowMallMarkSide));
    // The mark stays hidden until layout finds isB2c "1".
    mallMarkView_->setHidden(true);
    content->addSubview(mallMarkView_);

    // Both prices start in the same frame; layout sizes each one to fit and then moves the price
    // to the right of the struck one.
    originalPriceLabel_ = itemRowLabel<UIDeleteLineLabel>(*content, kItemRowPriceFrame, nullptr);
    priceLabel_ = itemRowLabel(*content, kItemRowPriceFrame, "oriangeColor");

    const double priceX = kItemRowPriceFrame.origin.x, priceWidth = kItemRowPriceFrame.size.width;
    // The post fee sits at y 39 (15 + 24) and the location at y 63, both 200 wide and under the
    // price.
    postFeeLabel_ = itemRowLabel(*content,
                                 CGRectMake(priceX, CGRectGetMaxY(kItemRowPriceFrame), priceWidth, kItemRowTextLineHeight),
                                 "light136GrayColor");
    locationLabel_ = itemRowLabel(
        *content, CGRectMake(priceX, CGRectGetMaxY(postFeeLabel_->frame()), priceWidth, kItemRowTextLineHeight),
        "light136GrayColor");

    // The content view may not have its final width yet, so layout recomputes this x every time;
    // the flexible left margin also keeps the view at the right edge when the row resizes.
    serviceImage_ = std::make_shared<QDItemServiceView>(
        CGRectMake(content->bounds().size.width - kItemRowServiceRightInset, kItemRowServiceTop, kItemRowServiceWidth,
                   kItemRowServiceHeight));
    serviceImage_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    content->addSubview(serviceImage_);
}

void QDItemListTableViewCell::setObject(std::shared_ptr<NSObject> object) {
    // Only a new object replaces the row and its item. An object of another class leaves both
    // null, so the row shows empty. Layout is requested either way, so the same object is filled
    // again.
    if (object != this->object()) {
        TableViewCell::setObject(object);
        auto row = std::dynamic_pointer_cast<QDItemTableViewItem>(object);
        tableItem_ = row;
        item_ = row ? row->item() : nullptr;
    }
    setNeedsLayout();
}

void QDItemListTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The widths are chosen on every layout, so after a rotation the next pass picks them up.
    if (QDOrientation::rootOrientationIsLandscape()) {
        titleWidth_ = kLandscapeTitleWidth;
        centerTextLeftMargin_ = kLandscapeCenterTextLeftMargin;
    } else {
        titleWidth_ = kPortraitTitleWidth;
        centerTextLeftMargin_ = kPortraitCenterTextLeftMargin;
    }
    // The service badges keep to the right edge (also for a cell laid out before it
    // had its width).
    CGRect serviceFrame = serviceImage_->frame();
    serviceFrame.origin.x = contentView()->bounds().size.width - kItemRowServiceRightInset;
    serviceImage_->setFrame(serviceFrame);

    // The row item is held weakly. Once it is gone, the picture uses QDItemTableViewItem's default
    // size.
    const auto row = tableItem_.lock();
    const uint32_t imageSize = row ? row->imageSize() : QDItemTableViewItem::kDefaultImageSize;
    pictureView_->setUrlPath(item_ ? QDItemListCellSupport::pictureURLOfItem(*item_, imageSize) : std::string());

    CGRect titleFrame = titleLabel_->frame();
    titleFrame.size.width = titleWidth_;
    titleLabel_->setFrame(titleFrame);
    titleLabel_->setText(item_ ? QDDataItem::textOrEmpty(item_->title()) : std::string());
    soldOutLabel_->setText(item_ ? NSString::stringWithFormat(kItemRowSalesFormat, QDDataItem::textOrEmpty(item_->sold))
                                 : std::string());
    // The mark is hidden when there is no item, or when isB2c is anything other than "1".
    mallMarkView_->setHidden(!item_ || !QDDataItem::equals(item_->isB2c, "1"));

    // With the reserve rule off, list rows show only priceWithRate or promotionPrice as the struck
    // price.
    const auto prices = item_ ? QDItemListCellSupport::priceTextsOfItem(*item_, false) : QDItemListCellSupport::PriceTexts{};
    originalPriceLabel_->setText(prices.struckPrice);
    priceLabel_->setText(prices.price);
    locationLabel_->setText(item_ ? NSString::stringWithFormat(kItemRowLocationFormat, item_->locationString())
                                  : std::string());
    // A fee that does not read as above 0 shows the seller-pays text. For example, "0.00" gives
    // "运费: 卖家承担运费" and "10.00" gives "运费: 10.00".
    const QDText postFee = item_ ? item_->post_fee() : QDText();
    postFeeLabel_->setText(NSString::stringWithFormat(
        kItemRowPostFeeFormat, QDDataItem::doubleOf(postFee) > 0 ? *postFee : std::string(kItemRowSellerPaysPostage)));

    // The title's x stays 170, so the column starts at 170 + 150 + 54 = 374 in portrait and at 170
    // + 224 + 140 = 534 in landscape.
    const double columnX = titleFrame.origin.x + titleWidth_ + centerTextLeftMargin_;
    originalPriceLabel_->sizeToFit();
    CGRect struck = originalPriceLabel_->frame();
    struck.origin.x = columnX;
    originalPriceLabel_->setFrame(struck);
    for (const auto& label : {locationLabel_, postFeeLabel_}) {
        CGRect frame = label->frame();
        frame.origin.x = columnX;
        label->setFrame(frame);
    }
    priceLabel_->sizeToFit();
    CGRect price = priceLabel_->frame();
    // Without a struck price the gap is left out, so the price follows the struck label directly;
    // otherwise the price starts 8 points after it.
    price.origin.x = struck.origin.x + struck.size.width + (prices.struckPrice.empty() ? 0 : kPriceGap);
    priceLabel_->setFrame(price);

    serviceImage_->setItem(item_);
    // The cover takes the bounds it has when it is made, so it is resized here to the row's
    // current bounds.
    if (highlightCover_) highlightCover_->setFrame(contentView()->bounds());
}

void QDItemListTableViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    TableViewCell::setHighlightedAnimated(highlighted, animated);
    QDItemListCellSupport::setHighlightCover(*contentView(), highlightCover_, highlighted);
}

void QDItemListTableViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Dropping the old image keeps a reused cell from showing the previous item's picture before
    // layout sets the new address.
    pictureView_->unsetImage();
}

double QDItemListTableViewCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    // Every row is 160 high, whatever its object.
    return kRowHeight;
}
