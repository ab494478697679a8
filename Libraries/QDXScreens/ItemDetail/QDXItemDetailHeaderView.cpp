/*
 * Draws the item page header: a two-line title, the price, a struck-through original price and a
 * row of action buttons. setItemDetailModel fills the texts and rebuilds the button row, whose
 * width layoutSubviews then uses to size the title. The button control asks buttonForAtIndex for
 * each segment and reports taps to touchUpInsideSegmentIndex, which passes an action type on to
 * the delegate. canCart_ and isFaved_ are stored on the view and read each time the buttons are
 * built.
 */
#include "QDXItemDetailHeaderView.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXItemDetailHeaderView)

namespace {

// Colour components are given as fractions of 255.
constexpr double kHeaderPriceRed = 255.0 / 255, kHeaderPriceGreen = 71.0 / 255, kHeaderPriceBlue = 4.0 / 255;
constexpr double kHeaderOriginPriceGrey = 102.0 / 255;
constexpr double kHeaderButtonTitleWhite = 136.0 / 255;

// Falls back to a system font of the given size when the style sheet has no font by that name.
std::shared_ptr<UIFont> headerFont(const char* name, double size) {
    auto font = QDXStyleSheet::globalFont(name);
    return font ? font : UIFont::systemFontOfSize(size);
}

std::shared_ptr<UIImage> headerImage(const char* url) { return URLImageResponse::cachedImageForURL(url); }

// The segment's backgrounds (normal, selected) by place in the row.
std::pair<const char*, const char*> headerSegmentBackgrounds(int index, bool canCart) {
    // Index 0 takes the left piece and index 1 the centre piece, but only when the item can be
    // carted. Otherwise index 1 is the last segment and takes the right piece.
    if (index == 0) return {"bundle://sort_segment_left_background.png", "bundle://sort_segment_left_selected.png"};
    if (index == 1 && canCart)
        return {"bundle://sort_segment_center_background.png", "bundle://sort_segment_center_selected.png"};
    return {"bundle://sort_segment_right_background.png", "bundle://sort_segment_right_selected.png"};
}

}  // namespace

QDXItemDetailHeaderView::QDXItemDetailHeaderView(const CGRect& frame) : UIView(frame) {
    // These frames are only a start; layoutSubviews resets all three labels.
    itemTitleLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, 470, kTitleHeight));
    itemTitleLabel_->setFont(headerFont("size20Font", kTitleFontSize));
    itemTitleLabel_->setTextColor(UIColor::blackColor());
    itemTitleLabel_->setNumberOfLines(2);
    itemTitleLabel_->setBackgroundColor(UIColor::clearColor());
    itemTitleLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin);
    addSubview(itemTitleLabel_);

    itemPriceLabel_ = std::make_shared<UILabel>(CGRectMake(0, 58, 200, 30));
    itemPriceLabel_->setFont(headerFont("size30Font", kPriceFontSize));
    itemPriceLabel_->setTextColor(UIColor::colorWithRedGreenBlueAlpha(kHeaderPriceRed, kHeaderPriceGreen, kHeaderPriceBlue, 1));
    itemPriceLabel_->setBackgroundColor(UIColor::clearColor());
    itemPriceLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleTopMargin);
    addSubview(itemPriceLabel_);

    deletedPriceLabel_ = std::make_shared<UIDeleteLineLabel>(CGRectMake(200, 58, 200, 30));
    deletedPriceLabel_->setFont(headerFont("size20Font", kTitleFontSize));
    deletedPriceLabel_->setTextColor(
        UIColor::colorWithRedGreenBlueAlpha(kHeaderOriginPriceGrey, kHeaderOriginPriceGrey, kHeaderOriginPriceGrey, 1));
    deletedPriceLabel_->setBackgroundColor(UIColor::clearColor());
    deletedPriceLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleTopMargin);
    addSubview(deletedPriceLabel_);
}

void QDXItemDetailHeaderView::setItemDetailModel(std::shared_ptr<QDKapiItemDetailModel> model) {
    // The same model pointer changes nothing. A null model is stored, but the labels keep their
    // old texts.
    if (model == itemDetailModel_) return;
    itemDetailModel_ = std::move(model);
    if (!itemDetailModel_) return;
    const auto& detail = *itemDetailModel_;

    std::string title = detail.item ? detail.item->title.value_or("") : "";
    // The title is set only when it differs.
    if (itemTitleLabel_->text() != title) itemTitleLabel_->setText(title);

    const std::string range = detail.itemPriceRange().value_or("");
    // With no promotion price, or one equal to the range, only the range is shown and the struck
    // label is cleared. Otherwise, for example range "10-20" and promotion "8", the price shows
    // "8" and the struck label shows "10-20".
    if (!detail.promotionPrice() || *detail.promotionPrice() == range) {
        itemPriceLabel_->setText(range);
        deletedPriceLabel_->setText("");
    } else {
        deletedPriceLabel_->setText(range);
        itemPriceLabel_->setText(*detail.promotionPrice());
    }

    canCart_ = detail.canAddToCart();
    // A new item gets a new row of buttons in place of the old one.
    if (actionSegmentControl_) actionSegmentControl_->removeFromSuperview();
    actionSegmentControl_ = QDSegmentActionControl::controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
        canCart_ ? 3 : 2, kSegmentSize, headerImage(kDividerImageURL), 0, this);
    const double controlWidth = actionSegmentControl_->frame().size.width;
    // Aligns the row to the right edge: x = width − row width − right margin.
    actionSegmentControl_->setFrame(CGRectMake(bounds().size.width - controlWidth - kSegmentRightMargin, kSegmentTop,
                                               controlWidth, actionSegmentControl_->frame().size.height));
    actionSegmentControl_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleBottomMargin);
    addSubview(actionSegmentControl_);
    setNeedsLayout();
}

void QDXItemDetailHeaderView::layoutSubviews() {
    UIView::layoutSubviews();
    const double controlWidth = actionSegmentControl_ ? actionSegmentControl_->frame().size.width : 0;
    // The title width leaves room for the buttons. For example, a 600-wide view with a 240-wide
    // row gives 600 − 240 − 36 = 324.
    itemTitleLabel_->setFrame(CGRectMake(0, kTitleTop, bounds().size.width - controlWidth - 36, kTitleHeight));
    itemPriceLabel_->sizeToFit();
    CGRect price = itemPriceLabel_->frame();
    price.origin = {0, kPriceTop};
    itemPriceLabel_->setFrame(price);
    deletedPriceLabel_->sizeToFit();
    CGRect origin = deletedPriceLabel_->frame();
    // The struck price sits right of the price plus a gap, bottom-aligned with it: y = maxY(price)
    // − its own height.
    origin.origin = {price.size.width + kOriginPriceGap, CGRectGetMaxY(price) - origin.size.height};
    deletedPriceLabel_->setFrame(origin);
}

std::shared_ptr<UIButton> QDXItemDetailHeaderView::buttonForAtIndex(SegmentedControl*, int index) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, kSegmentSize.width, kSegmentSize.height));
    button->titleLabel()->setFont(headerFont("smallFont", 14));
    button->setTitleColorForState(UIColor::colorWithWhiteAlpha(kHeaderButtonTitleWhite, 1), UIControlStateNormal);
    // Share and favourite have their own images, with favourite following isFaved_. Every other
    // index uses the add-to-cart image.
    const char* image = index == kActionShare ? kShareImageURL
                        : index == kActionFavourite ? (isFaved_ ? kFavedImageURL : kFavImageURL)
                                                    : kAddToCartImageURL;
    button->setImageForState(headerImage(image), UIControlStateNormal);
    auto [normal, selected] = headerSegmentBackgrounds(index, canCart_);
    button->setBackgroundImageForState(headerImage(normal), UIControlStateNormal);
    button->setBackgroundImageForState(headerImage(selected), UIControlStateSelected);
    return button;
}

void QDXItemDetailHeaderView::touchUpInsideSegmentIndex(int index) {
    // Clears the tapped button's selection, but only for an index inside the current row.
    if (actionSegmentControl_ && index >= 0 && index < actionSegmentControl_->segmentCount())
        actionSegmentControl_->buttons()[size_t(index)]->setSelected(false);
    // Any index other than favourite or add-to-cart is reported as share.
    const int type = index == kActionFavourite || index == kActionAddToCart ? index : kActionShare;
    if (auto delegate = delegate_.lock()) delegate->itemDetailHeaderViewActionWithType(this, type);
}

void QDXItemDetailHeaderView::setFaved(bool faved) {
    // Stored so a row rebuilt later picks up the state. The current button is updated only when
    // the row has a favourite segment.
    isFaved_ = faved;
    if (actionSegmentControl_ && actionSegmentControl_->segmentCount() > kActionFavourite)
        actionSegmentControl_->buttons()[kActionFavourite]->setImageForState(
            headerImage(faved ? kFavedImageURL : kFavImageURL), UIControlStateNormal);
}

// These setters write the label text directly, without reading the model.
void QDXItemDetailHeaderView::setTitle(const std::string& title) { itemTitleLabel_->setText(title); }
void QDXItemDetailHeaderView::setPrice(const std::string& price) { itemPriceLabel_->setText(price); }
void QDXItemDetailHeaderView::setOriginPrice(const std::string& price) { deletedPriceLabel_->setText(price); }
