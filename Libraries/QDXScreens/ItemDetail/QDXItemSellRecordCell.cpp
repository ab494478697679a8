/*
 * Lays out one deal record in five columns whose widths are shared by every cell through one
 * static Columns value. Each layoutSubviews sets that value from the root orientation and the
 * row's width, then places the labels from it; row heights are measured from the same value, so
 * heights follow the widths of the last layout. A row is 60 high unless the SKU text, measured in
 * the SKU column, runs above 40; setObject swaps in a new record and redraws only when the record
 * pointer changes.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordCell.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/Models/QDAuctionDetailItem.h"
#include "Libraries/QDSDK/Classes/Models/QDUserCredit.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDXItemSellRecordCell)

namespace {

// One function-local value shared by every cell; it keeps the struct's defaults (200, 140, 50)
// until the first layout sets it.
QDXItemSellRecordCell::Columns& sellRecordSharedColumns() {
    static QDXItemSellRecordCell::Columns columns;
    return columns;
}

// Clear background, with the font and colour looked up in the style sheet; centred baseline only
// where asked for.
std::shared_ptr<UILabel> sellRecordLabel(const char* font, const char* colour, bool centredBaseline) {
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setFont(QDXStyleSheet::globalFont(font));
    label->setTextColor(QDXStyleSheet::globalColor(colour));
    label->setBackgroundColor(UIColor::clearColor());
    if (centredBaseline) label->setBaselineAdjustment(UIBaselineAdjustmentAlignCenters);
    return label;
}

}  // namespace

QDXItemSellRecordCell::Columns QDXItemSellRecordCell::Columns::forLandscape(bool landscape) {
    return landscape ? Columns{240, 160, 80} : Columns{140, 140, 50};
}

QDXItemSellRecordCell::Columns QDXItemSellRecordCell::Columns::forRootOrientation() {
    return forLandscape(QDOrientation::rootOrientationIsLandscape());
}

// Example for width 500: landscape gives trunc((500 − 500) / 2) = 0 and portrait trunc((500 − 350)
// / 2) = 75, both under 100, so SKU becomes 500 − (200 + 140 + 50 + 20) = 90 and G is exactly 100.
QDXItemSellRecordCell::Columns QDXItemSellRecordCell::Columns::forRootOrientationAndRowWidth(double rowWidth) {
    const Columns columns = forRootOrientation();
    if (columns.buyerAndPriceWidth(rowWidth) >= kMinimumBuyerAndPriceWidth) return columns;
    Columns narrow = forLandscape(false);
    if (narrow.buyerAndPriceWidth(rowWidth) >= kMinimumBuyerAndPriceWidth) return narrow;
    // Narrower still: the SKU column gives up what buyer and price lack.
    const double rest = rowWidth - (2 * kMinimumBuyerAndPriceWidth + narrow.time + narrow.quantity + 2 * kColumnGap);
    // The floor of 80 wins on very narrow rows: at width 320 the rest is −90, SKU becomes 80 and G
    // only 15.
    narrow.sku = std::max(kMinimumSkuWidth, std::floor(rest));
    return narrow;
}

double QDXItemSellRecordCell::Columns::buyerAndPriceWidth(double rowWidth) const {
    // Truncates toward zero, so a too-narrow row gives a negative G: portrait widths at 320 give
    // trunc(−30 / 2) = −15.
    return std::trunc((rowWidth - (sku + time + quantity + 2 * kColumnGap)) / 2);
}

const QDXItemSellRecordCell::Columns& QDXItemSellRecordCell::columns() { return sellRecordSharedColumns(); }
void QDXItemSellRecordCell::setColumns(const Columns& columns) { sellRecordSharedColumns() = columns; }

QDXItemSellRecordCell::QDXItemSellRecordCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    buyerNameLabel_ = sellRecordLabel("size12Font", "light102GrayColor", false);
    buyerCreditView_ = std::make_shared<QDUserCreditView>(CGRectZero);
    priceLabel_ = sellRecordLabel("arialBold12Font", "oriangeColor", true);
    quatityLabel_ = sellRecordLabel("size12Font", "light102GrayColor", true);
    timeLabel_ = sellRecordLabel("size12Font", "light102GrayColor", true);
    skuPropLabel_ = sellRecordLabel("size12Font", "light102GrayColor", true);
    // Zero lines lets the SKU text wrap onto as many lines as it needs, one property per line.
    skuPropLabel_->setNumberOfLines(0);
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             buyerNameLabel_, buyerCreditView_, priceLabel_, quatityLabel_, timeLabel_, skuPropLabel_})
        contentView()->addSubview(view);
}

double QDXItemSellRecordCell::skuTextHeight(const std::string& skuText) {
    auto font = QDXStyleSheet::globalFont("size12Font");
    // A missing font or empty text measures 0, which rowHeightForSkuText turns into the 60-point
    // minimum.
    if (!font || skuText.empty()) return 0;
    // The width is the shared SKU column's, so the result depends on the last layout's widths.
    return sizeWithFontConstrainedToSize(skuText, *font, CGSizeMake(columns().sku, kSkuMeasureHeight)).height;
}

double QDXItemSellRecordCell::rowHeightForSkuText(const std::string& skuText) {
    const double height = skuTextHeight(skuText);
    // Example: a 36-high SKU text gives a 60 row, a 56-high one gives 76.
    return height > kSkuSingleRowLimit ? height + kSkuRowPadding : kMinimumRowHeight;
}

CGSize QDXItemSellRecordCell::sizeWithSellRecordItemConstrainedToSize(const std::shared_ptr<QDSellRecordItem>& record,
                                                                      CGSize) {
    // A null record measures as empty text, so its row is 60 high.
    return CGSizeMake(columns().sku, rowHeightForSkuText(record ? record->foramtedSkuInfo() : std::string()));
}

double QDXItemSellRecordCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    // An object that is not a sell record casts to null and gets the 60-point height.
    return sizeWithSellRecordItemConstrainedToSize(std::dynamic_pointer_cast<QDSellRecordItem>(object), CGSizeZero).height;
}

void QDXItemSellRecordCell::setObject(std::shared_ptr<NSObject> object) {
    auto record = std::dynamic_pointer_cast<QDSellRecordItem>(object);
    TableViewCell::setObject(object);
    // The base always gets the object, but the same record pointer skips the redraw, even if its
    // fields changed.
    if (record == sellRecordItem_) return;
    sellRecordItem_ = std::move(record);
    refreshDisplay();
}

void QDXItemSellRecordCell::refreshDisplay() {
    const QDSellRecordItem empty;
    // A null record is shown through an empty one, so every label is cleared and the credit view
    // hidden.
    const QDSellRecordItem& record = sellRecordItem_ ? *sellRecordItem_ : empty;
    buyerNameLabel_->setText(QDDataItem::textOrEmpty(record.buyer));
    priceLabel_->setText(QDDataItem::textOrEmpty(record.price));
    quatityLabel_->setText(QDDataItem::textOrEmpty(record.quantity));
    timeLabel_->setText(QDDataItem::textOrEmpty(record.time));
    skuPropLabel_->setText(record.foramtedSkuInfo());
    // The credit icons show only when the record has a rank; their level is the grade of that
    // score.
    if (record.rank) {
        buyerCreditView_->setHidden(false);
        buyerCreditView_->buyerCreditViewWithLevel(QDUserCredit::gradeOfScore(QDDataItem::intOf(record.rank)));
    } else {
        buyerCreditView_->setHidden(true);
    }
    // Lays out right away so the frames match the new text without waiting for the next layout
    // pass.
    setNeedsLayout();
    layoutIfNeeded();
}

void QDXItemSellRecordCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    auto parent = superview();
    // The superview's width is used when there is one, else the cell's own.
    const double width = parent ? parent->bounds().size.width : bounds().size.width;
    // This changes the widths for every cell and for later height measuring, and must come before
    // skuTextHeight, which reads the SKU width.
    setColumns(Columns::forRootOrientationAndRowWidth(width));
    const Columns& c = columns();
    const double skuHeight = skuTextHeight(skuPropLabel_->text());
    const double height = rowHeightForSkuText(skuPropLabel_->text());
    const double g = c.buyerAndPriceWidth(width);
    // In a 60 row the buyer block (name 20 plus credit 20 at offset 26) starts at y 7, the credit
    // at 33, price and quantity at 20 and time at 18.
    const double buyerTop = (height - kBuyerBlockHeight) / 2;
    const double centredTop = (height - kLabelHeight) / 2;
    buyerNameLabel_->setFrame(CGRectMake(0, buyerTop, g - kColumnGap, kLabelHeight));
    buyerCreditView_->setFrame(CGRectMake(0, buyerTop + kCreditOffset, g - kColumnGap, kLabelHeight));
    priceLabel_->setFrame(CGRectMake(g, centredTop, g - kColumnGap, kLabelHeight));
    // Landscape at width 1024 (G 262): price at 262, quantity at 524, time at 614, SKU at 784,
    // ending at 1024.
    quatityLabel_->setFrame(CGRectMake(2 * g, centredTop, c.quantity, kLabelHeight));
    timeLabel_->setFrame(CGRectMake(2 * g + c.quantity + kColumnGap, (height - kTimeBlockHeight) / 2, c.time, kLabelHeight));
    // The SKU label is vertically centred and floored to whole points.
    skuPropLabel_->setFrame(CGRectMake(2 * g + c.quantity + c.time + 2 * kColumnGap, std::floor((height - skuHeight) / 2),
                                       c.sku, skuHeight));
}
