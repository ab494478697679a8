/*
 * Builds the view for one cart entry inside an order row. makeSubviews creates the picture and
 * four labels once, at fixed frames. Each setCartItem stores the entry and refills all of them.
 * The SKU tag view is rebuilt on every set, because its tags come from the entry's SKU properties.
 * A null entry empties every label and the picture path instead of failing.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmItemView.h"

#include "Libraries/QDUI/Views/QDSkuView.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UILabel+QDAdditions.h"
#include "Libraries/QDXScreens/Cart/NewCartItem.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXCartConfirmItemView)

namespace {

constexpr const char* kConfirmItemPictureFormat = "%@_60x60.jpg";
// A white level of 0.4 equals 102 out of 255.
constexpr double kConfirmItemTitleWhite = 0.4;  // grey 102

std::shared_ptr<UIColor> confirmItemAmountColor() { return UIColor::colorWithRedGreenBlueAlpha(1, 71 / 255.0, 4 / 255.0, 1); }

}  // namespace

// The returned view already has its subviews and content, because setCartItem runs makeSubviews
// before filling them.
std::shared_ptr<QDXCartConfirmItemView> QDXCartConfirmItemView::initWithCartItem(const std::shared_ptr<NewCartItem>& item) {
    auto view = std::make_shared<QDXCartConfirmItemView>();
    view->setCartItem(item);
    return view;
}

void QDXCartConfirmItemView::makeSubviews() {
    // The image view is made first, so its presence means every subview exists. Later calls add
    // nothing, and the labels already added are reused.
    if (imageView_) return;
    imageView_ = std::make_shared<RemoteImageView>(kImageFrame);
    addSubview(imageView_);

    titleLabel_ = UILabelQDAdditions::initWithFrameTextFontTextColor(
        kTitleFrame, "", UIFont::systemFontOfSize(kTextFontSize), UIColor::colorWithWhiteAlpha(kConfirmItemTitleWhite, 1));
    // Lets the title wrap onto a second line inside its 34-point-high frame.
    titleLabel_->setNumberOfLines(2);
    addSubview(titleLabel_);

    priceLabel_ = UILabelQDAdditions::initWithFrameTextFontTextColor(kPriceFrame, "", UIFont::boldSystemFontOfSize(kTextFontSize),
                                                                    UIColor::blackColor());
    addSubview(priceLabel_);

    numLabel_ = UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(
        kNumFrame, "", UIFont::systemFontOfSize(kTextFontSize), UIColor::blackColor(), UITextAlignmentLeft);
    addSubview(numLabel_);

    totalPriceLabel_ = UILabelQDAdditions::initWithFrameTextFontTextColor(
        kTotalPriceFrame, "", UIFont::boldSystemFontOfSize(kTextFontSize), confirmItemAmountColor());
    addSubview(totalPriceLabel_);
}

void QDXCartConfirmItemView::setCartItem(std::shared_ptr<NewCartItem> item) {
    cartItem_ = std::move(item);
    makeSubviews();
    // The entry is null when the item pointer is null. Every field below then gets an empty
    // string, so a reused view shows nothing from the entry it held before.
    const auto* entry = cartItem_.get();
    const auto& wapItem = entry ? entry->item : nullptr;

    // The default image is set before any URL, so an entry with no picture still shows it.
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage(*imageView_);
    const std::string picture = wapItem ? QDDataItem::textOrEmpty(wapItem->pic_url()) : std::string();
    // An empty pic_url gives an empty path, not a bare "_60x60.jpg".
    imageView_->setUrlPath(picture.empty() ? std::string() : NSString::stringWithFormat(kConfirmItemPictureFormat, picture));

    titleLabel_->setText(wapItem ? QDDataItem::textOrEmpty(wapItem->title()) : std::string());
    priceLabel_->setText(entry ? "￥" + entry->itemPriceString() : std::string());
    numLabel_->setText(entry ? QDDataItem::textOrEmpty(entry->quantity) : std::string());
    // promPrice is divided by 100 before formatting, so a value of 12345 shows as "￥" followed by
    // moneyString(123.45). The unit price, by contrast, arrives already formatted from
    // itemPriceString.
    totalPriceLabel_->setText(entry ? "￥" + QDDataItem::moneyString(QDDataItem::doubleOf(entry->promPrice) / 100.0)
                                    : std::string());

    // The old tag view is removed before a new one is made, so repeated sets never stack tag
    // views.
    if (skuView_) skuView_->removeFromSuperview();
    std::vector<std::string> values;
    // Only the values of the SKU property dictionary become tags, in the dictionary's iteration
    // order; the keys are dropped. A null entry or a missing dictionary gives an empty list, which
    // still produces a tag view.
    if (entry)
        if (auto& props = entry->skuProps.dictionaryPtr())
            for (auto& [key, value] : *props) values.push_back(value.description());
    skuView_ = QDSkuView::initWithFrameSkus(kSkuFrame, values);
    addSubview(skuView_);
}
