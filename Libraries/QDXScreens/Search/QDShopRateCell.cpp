/*
 * Lays out one buyer rating row by hand. The constructor makes every label and view once, with its
 * font, colour and fixed origin. setObject keeps the table item and asks for layout only when the
 * item changes. layoutSubviews fills the texts from the item's rating and places each view from
 * the measured text sizes and the cell width. tableViewRowHeightForObject measures the rating text
 * from contentText and the reply in the same format, so the row grows with the texts that layout
 * shows.
 */
#include "QDShopRateCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDShopRateCell)

namespace {

// Offsets in points: x 20 for the left column and the right margin, y 20 for the title and price
// line, y 42 for the buyer line and y 60 for the rating text.
constexpr double kShopRateLeft = 20, kShopRateTop = 20, kShopRateLineHeight = 20;
constexpr double kShopRateBuyerY = 42, kShopRateCreditGap = 5;
constexpr double kShopRateContentY = 60;
constexpr CGRect kShopRateMarkFrame{{20, 56}, {20, 20}};
// A height large enough that the measured size is limited only by the width.
constexpr double kShopRateMeasureHeight = 100000;
constexpr const char* kShopRatePriceFormat = "%@%@";
constexpr const char* kShopRateCurrencySign = "¥";

// Takes channels from 0 to 255; for example, 166 becomes 166 / 255 ≈ 0.65, fully opaque.
std::shared_ptr<UIColor> shopRateColour(int red, int green, int blue) {
    return UIColor::colorWithRedGreenBlueAlpha(red / 255.0, green / 255.0, blue / 255.0, 1);
}

// Every label starts with an empty frame and a clear background and is added to the content view
// here; layoutSubviews gives it its real frame later.
std::shared_ptr<UILabel> shopRateLabel(UIView& content, std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    content.addSubview(label);
    return label;
}

// The text's height in the little font within the width.
double shopRateTextHeight(const std::string& text, double width) {
    auto font = QDXStyleSheet::globalFont("littleFont");
    // Empty text or a missing "littleFont" measures as 0, so such a rating adds nothing above the
    // row padding.
    if (!font || text.empty()) return 0;
    return sizeWithFontConstrainedToSize(text, *font, CGSizeMake(width, kShopRateMeasureHeight)).height;
}

// The label sized to its text.
CGSize shopRateFitSize(UILabel& label) {
    // sizeToFit changes the label's own frame; callers then set the frame again from the returned
    // size.
    label.sizeToFit();
    return label.frame().size;
}

}  // namespace

// Views are made only here; layoutSubviews changes only their texts, frames and visibility, so a
// reused cell keeps the same views.
QDShopRateCell::QDShopRateCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    auto* content = contentView().get();
    auto little = [] { return QDXStyleSheet::globalFont("littleFont"); };
    itemTitleLabel_ = shopRateLabel(*content, QDXStyleSheet::globalFont("smallFont"), shopRateColour(166, 171, 181));
    itemTitleLabel_->setFrame(CGRectMake(kShopRateLeft, kShopRateTop, content->bounds().size.width, kShopRateLineHeight));
    itemPriceLabel_ = shopRateLabel(*content, UIFont::systemFontOfSize(14), QDXStyleSheet::globalColor("oriangeColor"));
    buyerCreditView_ = std::make_shared<QDUserCreditView>(CGRectZero);
    content->addSubview(buyerCreditView_);
    buyerNickLabel_ = shopRateLabel(*content, little(), shopRateColour(166, 171, 181));
    rateDateLabel_ = shopRateLabel(*content, little(), shopRateColour(166, 171, 181));
    // The flexible left margin keeps the date at the right edge when the cell widens before layout
    // runs again.
    rateDateLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    rateTypeImageView_ = std::make_shared<UIImageView>(kShopRateMarkFrame);
    // Left content mode keeps the mark image at the frame's left edge instead of stretching it.
    rateTypeImageView_->setContentMode(UIViewContentModeLeft);
    content->addSubview(rateTypeImageView_);
    rateContentLabel_ = shopRateLabel(*content, little(), shopRateColour(238, 238, 238));
    // Zero lines lets the rating and the reply wrap onto as many lines as their measured heights
    // allow.
    rateContentLabel_->setNumberOfLines(0);
    sellerReplyLabel_ = shopRateLabel(*content, little(), shopRateColour(216, 122, 0));
    sellerReplyLabel_->setNumberOfLines(0);
}

std::string QDShopRateCell::contentText(const QDShopRateTableItem& item) {
    // A missing rating gives empty text, which for an ordinary shop still becomes the six-space
    // prefix.
    const std::string content = item.rateItem() ? QDDataItem::textOrEmpty(item.rateItem()->rateContent) : std::string();
    return item.isMall() ? content : NSString::stringWithFormat(kMarkedContentFormat, content);
}

void QDShopRateCell::setObject(std::shared_ptr<NSObject> object) {
    QDTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDShopRateTableItem>(object);
    // The pointer comparison skips re-layout when the same item is set again; an object of another
    // type leaves a null item, and layout then stops after the base layout.
    if (item == rateTableItem_) return;
    rateTableItem_ = std::move(item);
    setNeedsLayout();
}

void QDShopRateCell::layoutSubviews() {
    QDTableViewCell::layoutSubviews();
    if (!rateTableItem_) return;
    const QDShopRateItem empty;
    // A table item with no rating lays out from a default rating, so its fields read as empty.
    const QDShopRateItem& rate = rateTableItem_->rateItem() ? *rateTableItem_->rateItem() : empty;
    const double width = bounds().size.width;

    buyerNickLabel_->setText(QDDataItem::textOrEmpty(rate.displayUserNick));
    const CGSize nick = shopRateFitSize(*buyerNickLabel_);
    buyerNickLabel_->setFrame(CGRectMake(kShopRateLeft, kShopRateBuyerY, nick.width, nick.height));
    // Credit level is level1 × 5 + level2 − 5; for example, levels 2 and 3 give 10 + 3 − 5 = 8.
    buyerCreditView_->buyerCreditViewWithLevel(QDDataItem::intOf(rate.dispalyRateLevel1) * 5 +
                                               QDDataItem::intOf(rate.dispalyRateLevel2) - 5);
    // Keeps the size the credit view gave itself and moves it 5 points past the nick's fitted
    // width.
    const CGSize credit = buyerCreditView_->frame().size;
    buyerCreditView_->setFrame(CGRectMake(kShopRateLeft + nick.width + kShopRateCreditGap, kShopRateBuyerY,
                                          credit.width, credit.height));

    rateDateLabel_->setText(QDDataItem::textOrEmpty(rate.rateDate));
    const CGSize date = shopRateFitSize(*rateDateLabel_);
    // Right-aligned: with width 320 and a 60-point date, x = 320 − 60 − 20 = 240.
    rateDateLabel_->setFrame(CGRectMake(width - date.width - kShopRateLeft, kShopRateBuyerY, date.width, kShopRateLineHeight));

    itemPriceLabel_->setText(
        NSString::stringWithFormat(kShopRatePriceFormat, kShopRateCurrencySign, QDDataItem::textOrEmpty(rate.auctionPrice)));
    const CGSize price = shopRateFitSize(*itemPriceLabel_);
    // The price is placed before the title because the title's width depends on it.
    itemPriceLabel_->setFrame(CGRectMake(width - price.width - kShopRateLeft, kShopRateTop, price.width, price.height));

    itemTitleLabel_->setText(QDDataItem::textOrEmpty(rate.auctionTitle));
    // The title stops where the price starts; with width 320 and a 50-point price, that is 320 −
    // 40 − 50 = 230.
    itemTitleLabel_->setFrame(
        CGRectMake(kShopRateLeft, kShopRateTop, width - 2 * kShopRateLeft - price.width, kShopRateLineHeight));

    // Mall shops get no mark, and their rating text has no leading spaces either (see
    // contentText).
    rateTypeImageView_->setHidden(rateTableItem_->isMall());
    if (!rateTableItem_->isMall()) {
        // Results "1", "0" and "-1" pick the good, neutral and bad marks; any other value sets no
        // image and leaves the one the view already holds.
        const char* mark = QDDataItem::equals(rate.rateResult, "1")    ? kGoodImageURL
                           : QDDataItem::equals(rate.rateResult, "0")  ? kNeutralImageURL
                           : QDDataItem::equals(rate.rateResult, "-1") ? kBadImageURL
                                                                       : nullptr;
        if (mark) rateTypeImageView_->setImage(URLImageResponse::cachedImageForURL(mark));
    }
    rateContentLabel_->setText(contentText(*rateTableItem_));
    const double contentWidth = width - 2 * kShopRateLeft;
    // The height is the wrapped text height within the width less both 20-point margins.
    rateContentLabel_->setFrame(CGRectMake(kShopRateLeft, kShopRateContentY, contentWidth,
                                           shopRateTextHeight(rateContentLabel_->text(), contentWidth)));

    // With no reply the label is hidden and emptied, so a reused cell does not show an earlier
    // reply, and layout ends here.
    if (QDDataItem::isEmpty(rate.reply)) {
        sellerReplyLabel_->setHidden(true);
        sellerReplyLabel_->setText(std::string());
        return;
    }
    sellerReplyLabel_->setHidden(false);
    sellerReplyLabel_->setText(NSString::stringWithFormat(kReplyFormat, *rate.reply));
    auto font = sellerReplyLabel_->font();
    // The reply is measured within the fixed 265-point width that the row height also uses, and
    // the label takes exactly that size; a label without a font gets a zero size.
    const CGSize reply = font ? sizeWithFontConstrainedToSize(sellerReplyLabel_->text(), *font,
                                                              CGSizeMake(kMeasureWidth, kShopRateMeasureHeight))
                              : CGSizeZero;
    sellerReplyLabel_->setFrame(
        CGRectMake(kShopRateLeft, CGRectGetMaxY(rateContentLabel_->frame()) + kReplyGap, reply.width, reply.height));
}

double QDShopRateCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<QDShopRateTableItem>(object);
    // An object of another type still gets the 76-point padding height.
    if (!item) return kRowPadding;
    // For example, a 32-point rating and a 16-point reply give 32 + 76 + 16 + 10 = 134.
    double height = shopRateTextHeight(contentText(*item), kMeasureWidth) + kRowPadding;
    if (item->rateItem() && !QDDataItem::isEmpty(item->rateItem()->reply))
        height += shopRateTextHeight(NSString::stringWithFormat(kReplyFormat, *item->rateItem()->reply), kMeasureWidth) +
                  kReplyGap;
    return height;
}
