/*
 * Draws one grid tile for an item: a remote picture, a centred title of up to two lines, and a
 * price with an optional struck-through former price beside it. refreshDisplay copies the
 * auction's picture URL, title and price texts into the subviews and asks for layout.
 * layoutSubviews then fits the price labels to their text, shows the former price only when it has
 * text, and places everything relative to imageViewSize. The subviews are built once in the
 * constructor; after that only their contents and frames change.
 */
#include "QDXItemView.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "QDItemListCellSupport.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

// Exposes the auction and both sizes as named properties, and refreshDisplay as a named selector,
// so they can be reached by string.
QD_REGISTER_CLASS(QDXItemView, b) {
    b.property("auction", &QDXItemView::auction, &QDXItemView::setAuction);
    b.property("imageSize", &QDXItemView::imageSize, &QDXItemView::setImageSize);
    b.property("imageViewSize", &QDXItemView::imageViewSize, &QDXItemView::setImageViewSize);
    b.selector("refreshDisplay", &QDXItemView::refreshDisplay);
}

namespace {

constexpr double kItemTilePictureTop = 10;
constexpr double kItemTileTitleBelowPicture = 30;
constexpr double kItemTileTitleHeight = 36;
constexpr double kItemTilePriceBelowPicture = 66;
constexpr double kItemTilePriceHeight = 18;
constexpr double kItemTilePriceGap = 8;  // a blank between the struck price and the price
constexpr double kItemTileTitleWhite = 0.4;
constexpr double kItemTilePriceFontSize = 12;

}  // namespace

// Every subview starts with a zero frame; only layoutSubviews gives them real frames. The
// former-price label starts hidden, and layout shows it again once it has text.
QDXItemView::QDXItemView(const CGRect& frame) : UIView(frame) {
    imageView_ = std::make_shared<RemoteImageView>(CGRectZero);
    imageView_->setContentMode(UIViewContentModeScaleAspectFit);
    imageView_->setClipsToBounds(true);
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage130(*imageView_);
    addSubview(imageView_);

    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setTextAlignment(UITextAlignmentCenter);
    titleLabel_->setFont(QDXStyleSheet::globalFont("smallFont"));
    titleLabel_->setTextColor(UIColor::colorWithWhiteAlpha(kItemTileTitleWhite, 1));
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(titleLabel_);

    priceLabel_ = std::make_shared<UILabel>(CGRectZero);
    priceLabel_->setTextAlignment(UITextAlignmentCenter);
    priceLabel_->setFont(UIFont::boldSystemFontOfSize(kItemTilePriceFontSize));
    priceLabel_->setTextColor(QDXStyleSheet::globalColor("oriangeColor"));
    priceLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(priceLabel_);

    originalPriceLabel_ = std::make_shared<UIDeleteLineLabel>(CGRectZero);
    originalPriceLabel_->setFont(QDXStyleSheet::globalFont("littleFont"));
    originalPriceLabel_->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    originalPriceLabel_->setBackgroundColor(UIColor::clearColor());
    originalPriceLabel_->setHidden(true);
    addSubview(originalPriceLabel_);
}

// Changing the on-screen side moves every subview, so layout is requested. setImageSize needs no
// layout because it only changes the URL asked at the next refreshDisplay.
void QDXItemView::setImageViewSize(uint32_t size) {
    imageViewSize_ = size;
    setNeedsLayout();
}

// With no auction every text is emptied, so a reused tile shows nothing of its last item. Layout
// is requested in both cases because the price widths and the former price's visibility are
// settled there.
void QDXItemView::refreshDisplay() {
    if (auction_) {
        imageView_->setUrlPath(QDItemListCellSupport::pictureURLOfItem(*auction_, imageSize_));
        titleLabel_->setText(QDDataItem::textOrEmpty(auction_->title()));
        auto prices = QDItemListCellSupport::priceTextsOfItem(*auction_, true);
        priceLabel_->setText(prices.price);
        originalPriceLabel_->setText(prices.struckPrice);
    } else {
        imageView_->setUrlPath("");
        titleLabel_->setText("");
        priceLabel_->setText("");
        originalPriceLabel_->setText("");
    }
    setNeedsLayout();
}

void QDXItemView::layoutSubviews() {
    UIView::layoutSubviews();
    const double w = bounds().size.width;
    const double s = imageViewSize_;
    // Both labels are fitted to their text first, because their widths feed the centring below.
    priceLabel_->sizeToFit();
    originalPriceLabel_->sizeToFit();
    // An empty former price hides its label and also zeroes its width and the gap, so the price
    // alone is centred.
    const bool struck = !originalPriceLabel_->text().empty();
    originalPriceLabel_->setHidden(!struck);
    const double gap = struck ? kItemTilePriceGap : 0;
    const double struckWidth = struck ? originalPriceLabel_->frame().size.width : 0;
    const double priceWidth = priceLabel_->frame().size.width;

    // Example: w 180 and s 132 give left = floor(48 / 2) = 24. The picture and the title share
    // that x and width.
    const double left = std::floor((w - s) / 2);
    imageView_->setFrame(CGRectMake(left, kItemTilePictureTop, s, s));
    titleLabel_->setFrame(CGRectMake(left, s + kItemTileTitleBelowPicture, s, kItemTileTitleHeight));
    // The two prices are centred as one block. Example: w 160, former price 40 wide, price 50
    // wide, gap 8: the block is 98 wide, struckX = floor(62 / 2) = 31, and the price sits at 31 +
    // 40 + 8 = 79.
    const double struckX = std::floor((w - (gap + priceWidth + struckWidth)) / 2);
    const double priceY = s + kItemTilePriceBelowPicture;
    originalPriceLabel_->setFrame(CGRectMake(struckX, priceY, struckWidth, kItemTilePriceHeight));
    priceLabel_->setFrame(CGRectMake(struckX + struckWidth + gap, priceY, priceWidth, kItemTilePriceHeight));
}
