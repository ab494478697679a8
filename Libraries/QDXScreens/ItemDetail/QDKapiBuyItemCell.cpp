/*
 * Builds three labels once and lays them out again on every model change. refresh sizes the title
 * within a 466 by 100 box and puts the price 20 below the floored title height. It then tries the
 * postage text beside the price and falls back to a line under it. The cell's height is the last
 * bottom used plus the margin.
 */
#include "QDKapiBuyItemCell.h"

#include <cmath>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_REGISTER_CLASS(QDKapiBuyItemCell, b) {
    b.readonlyProperty("itemDetailModel", &QDKapiBuyItemCell::itemDetailModel);
}

namespace {

// All three labels share the font family, clear background and white highlighted text; only size
// and colour differ.
std::shared_ptr<UILabel> buyItemLabel(double fontSize, std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>();
    label->setFont(QDFont::fzltFontOfSize(fontSize));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    label->setHighlightedTextColor(UIColor::whiteColor());
    return label;
}

}  // namespace

QDKapiBuyItemCell::QDKapiBuyItemCell() : UITableViewCell(UITableViewCellStyleDefault, kReuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setFrame(CGRectMake(0, 0, kWidth, 0));
    titleLabel_ = buyItemLabel(kTitleFontSize, UIColor::blackColor());
    // Zero lines lets the title wrap; its height comes from the measured size below, not from
    // sizeToFit.
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(UILineBreakModeTailTruncation);
    priceLabel_ = buyItemLabel(kPriceFontSize, UIColor::colorWithRedGreenBlueAlpha(kPriceRed / 255.0, kPriceGreen / 255.0,
                                                                                    kPriceBlue / 255.0, 1));
    shippingLabel_ = buyItemLabel(kShippingFontSize, UIColor::colorWithWhiteAlpha(kShippingWhite, 1));
    for (auto* label : {&titleLabel_, &priceLabel_, &shippingLabel_}) contentView()->addSubview(*label);
}

void QDKapiBuyItemCell::setItemDetailModel(std::shared_ptr<QDKapiItemDetailModel> model) {
    itemDetailModel_ = std::move(model);
    refresh();
}

void QDKapiBuyItemCell::refresh() {
    using QDDataItem::textOrEmpty;
    const auto* model = itemDetailModel_.get();
    // A missing model or item gives an empty title, an empty price and hidden postage, and the row
    // still gets a height.
    const std::string title = model && model->item ? textOrEmpty(model->item->title) : std::string();
    titleLabel_->setText(title);
    CGSize titleSize = titleLabel_->font()
                           ? sizeWithFontConstrainedToSizeLineBreakMode(title, *titleLabel_->font(), kTitleBounds,
                                                                        UILineBreakModeTailTruncation)
                           : CGSizeZero;
    titleLabel_->setFrame(CGRectMake(kMargin, kMargin, titleSize.width, titleSize.height));

    // The promotion price wins whenever present; otherwise the price range is used, which may
    // itself be nil and then shows empty.
    const QDText price = model ? (model->promotionPrice() ? model->promotionPrice() : model->itemPriceRange()) : std::nullopt;
    priceLabel_->setText(textOrEmpty(price));
    priceLabel_->sizeToFit();
    // Example: a title measured 47.6 high puts the price at y = 47 + 2 × 20 = 87.
    const CGRect priceFrame = CGRect{{kMargin, std::floor(titleSize.height) + 2 * kMargin}, priceLabel_->frame().size};
    priceLabel_->setFrame(priceFrame);

    QDText shipping;
    if (model && model->delivery) {
        // Fee type 2 shows kSellerPaysPostage; otherwise the title of the first fee is shown, if
        // that fee exists.
        if (QDDataItem::intOf(model->delivery->deliveryFeeType) == 2) shipping = kSellerPaysPostage;
        else if (!model->delivery->deliveryFees.empty() && model->delivery->deliveryFees.front())
            shipping = model->delivery->deliveryFees.front()->title;
    }
    // With no postage text the label is hidden but is still sized and placed.
    shippingLabel_->setHidden(!shipping);
    shippingLabel_->setText(textOrEmpty(shipping));
    shippingLabel_->sizeToFit();
    const CGSize shippingSize = shippingLabel_->frame().size;
    const double priceRight = priceFrame.origin.x + priceFrame.size.width;
    double bottom = priceFrame.origin.y + priceFrame.size.height;
    // Beside the price only when the whole text stays inside the row.
    if (priceRight + kShippingBesidePrice + shippingSize.width <= kWidth) {
        shippingLabel_->setFrame(CGRectMake(priceRight + kShippingBesidePrice, bottom - shippingSize.height,
                                            shippingSize.width, shippingSize.height));
    } else {
        shippingLabel_->setFrame(CGRectMake(kMargin, bottom + kPriceGap, shippingSize.width, shippingSize.height));
        // The bottom grows only for a visible text; a hidden label under the price adds no height.
        if (shipping) bottom += kPriceGap + shippingSize.height;
    }
    CGRect f = frame();
    // Example: a price at y 87 and 36 high, with the postage beside it, gives a height of 87 + 36
    // + 20 = 143.
    f.size = CGSizeMake(kWidth, bottom + kMargin);
    setFrame(f);
}
