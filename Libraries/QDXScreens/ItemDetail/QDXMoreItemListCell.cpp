/*
 * Builds and fills one column of the item strip. The constructor puts an 80-point thumbnail at the
 * top of the content view with a centred price label under it. setWapItem feeds both from the
 * item, and setSelectedAnimated lays a frame picture over the thumbnail while the cell is
 * selected. Colours and fonts come from QDXStyleSheet, with system ones used when a name is not
 * found.
 */
#include "QDXMoreItemListCell.h"

#include "Libraries/QDPageKit/NSString+PageKit.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXMoreItemListCell)

namespace {
constexpr double kMoreItemThumbnailY = 2;
constexpr double kMoreItemPriceY = 84;
constexpr double kMoreItemPriceHeight = 16;
constexpr double kMoreItemPriceFontSize = 12;
}  // namespace

QDXMoreItemListCell::QDXMoreItemListCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    // Selection shows only through the indicator picture, so the table's own highlight is turned
    // off.
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    itemImageView_ = std::make_shared<RemoteImageView>(CGRectMake(0, kMoreItemThumbnailY, kThumbnailSide, kThumbnailSide));
    itemImageView_->setClipsToBounds(true);
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage(*itemImageView_);
    contentView()->addSubview(itemImageView_);

    priceLabel_ = std::make_shared<UILabel>(CGRectMake(0, kMoreItemPriceY, kThumbnailSide, kMoreItemPriceHeight));
    priceLabel_->setBackgroundColor(UIColor::clearColor());
    auto colour = QDXStyleSheet::globalColor("light102GrayColor");
    priceLabel_->setTextColor(colour ? colour : UIColor::darkGrayColor());
    auto font = QDXStyleSheet::globalFont("arialBold12Font");
    priceLabel_->setFont(font ? font : UIFont::boldSystemFontOfSize(kMoreItemPriceFontSize));
    priceLabel_->setTextAlignment(UITextAlignmentCenter);
    contentView()->addSubview(priceLabel_);
}

std::string QDXMoreItemListCell::thumbnailURL(const std::string& picURL) {
    // The size suffix is stripped first, so an address that already carries one does not end up
    // with two.
    return NSStringPageKit::removeQuendaImageURLSizeSuffix(picURL) + "_80x80.jpg";
}

void QDXMoreItemListCell::setWapItem(std::shared_ptr<QDWapItem> item) {
    // Setting the same item again keeps the picture that is already loaded or loading.
    if (item == wapItem_) return;
    wapItem_ = std::move(item);
    // The old picture is cleared before the new address is set, so a reused cell does not keep the
    // previous item's picture.
    itemImageView_->unsetImage();
    const QDText picURL = wapItem_ ? wapItem_->pic_url() : QDText();
    // An item without a picture asks for none.
    itemImageView_->setUrlPath(picURL && !picURL->empty() ? thumbnailURL(*picURL) : std::string());
    const QDText price = wapItem_ ? wapItem_->price() : QDText();
    // A missing price leaves just the "¥" sign.
    priceLabel_->setText("¥" + price.value_or(""));
}

void QDXMoreItemListCell::setSelectedAnimated(bool selected, bool animated) {
    UITableViewCell::setSelectedAnimated(selected, animated);
    if (selected) {
        // The indicator is made once and then reused. Its frame takes the cached picture's size,
        // or zero when that picture is not cached, and its top lines up with the thumbnail's.
        if (!selectedIndicator_) {
            auto picture = URLImageResponse::cachedImageForURL(kSelectedIndicatorURL);
            selectedIndicator_ = std::make_shared<UIImageView>(picture);
            const CGSize size = picture ? picture->size() : CGSizeZero;
            selectedIndicator_->setFrame(CGRectMake(0, kMoreItemThumbnailY, size.width, size.height));
            selectedIndicator_->setBackgroundColor(UIColor::clearColor());
        }
        contentView()->addSubview(selectedIndicator_);
    } else if (selectedIndicator_) {
        selectedIndicator_->removeFromSuperview();
    }
}
