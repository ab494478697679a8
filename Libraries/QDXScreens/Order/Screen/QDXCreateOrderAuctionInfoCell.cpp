/*
 * Creates the five labels once, in the constructor, with frames taken from the content view's
 * width at that moment. Autoresizing then keeps the title and values stretched to the cell.
 * setObject copies an item's strings into the labels and ignores any other object.
 */
#include "QDXCreateOrderAuctionInfoCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDXCreateOrderAuctionInfoItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXCreateOrderAuctionInfoCell)

namespace {

// Every label gets a clear background and a style-sheet font and is added to the given parent
// before it is returned.
std::shared_ptr<UILabel> auctionInfoLabel(UIView& parent, const CGRect& frame, const char* font) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(QDXStyleSheet::globalFont(font));
    label->setBackgroundColor(UIColor::clearColor());
    parent.addSubview(label);
    return label;
}

}  // namespace

QDXCreateOrderAuctionInfoCell::QDXCreateOrderAuctionInfoCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto& content = *contentView();
    const double w = content.bounds().size.width;
    // The title is inset 20 on each side, so a 320-wide content view gives a 280-wide title.
    titleLabel_ = auctionInfoLabel(content, CGRectMake(kLeft, kTitleTop, w - 2 * kLeft, kTitleHeight), "bigFont");
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);

    // The quantity row starts 6 below the title: 14 + 60 + 6 = 80.
    const double quantityY = CGRectGetMaxY(titleLabel_->frame()) + kTitleGap;
    quantityKeyLabel_ = auctionInfoLabel(content, CGRectMake(kLeft, quantityY, kQuantityKeyWidth, kKeyHeight), "smallFont");
    quantityKeyLabel_->setTextColor(QDXStyleSheet::globalColor("light102GrayColor"));
    // The value label starts at x 200 and is w - 220 wide, so its right edge sits at w - 20,
    // matching the title's margin (320 gives 100 wide, ending at 300).
    quantityLabel_ = auctionInfoLabel(content, CGRectMake(kValueX, quantityY, w - kValueWidthLoss, kKeyHeight), "smallFont");
    quantityLabel_->setTextAlignment(UITextAlignmentRight);
    quantityLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleLeftMargin);

    // The price row sits directly under the quantity row at 80 + 24 = 104, ending at 128 inside
    // the 144 row.
    const double priceY = CGRectGetMaxY(quantityKeyLabel_->frame());
    priceKeyLabel_ = auctionInfoLabel(content, CGRectMake(kLeft, priceY, kPriceKeyWidth, kKeyHeight), "smallFont");
    priceKeyLabel_->setTextColor(QDXStyleSheet::globalColor("light102GrayColor"));
    priceLabel_ = auctionInfoLabel(content, CGRectMake(kValueX, priceY, w - kValueWidthLoss, kKeyHeight), "smallFont");
    priceLabel_->setTextAlignment(UITextAlignmentRight);
    // This replaces the helper's small font with bold 18.
    priceLabel_->setFont(UIFont::boldSystemFontOfSize(kPriceFontSize));
    priceLabel_->setTextColor(QDXStyleSheet::globalColor("oriangeColor"));
    priceLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleLeftMargin);
}

void QDXCreateOrderAuctionInfoCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDXCreateOrderAuctionInfoItem>(object);
    // A non-item object leaves the labels showing whatever they held before.
    if (!item) return;
    titleLabel_->setText(item->auctionTitle);
    quantityKeyLabel_->setText(item->auctionQuantityKey);
    quantityLabel_->setText(item->auctionQuantity);
    priceKeyLabel_->setText(item->auctionPriceKey);
    priceLabel_->setText(item->auctionPrice);
}
