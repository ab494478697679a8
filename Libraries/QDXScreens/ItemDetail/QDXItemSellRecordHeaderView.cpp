/*
 * Builds the deal-records header: three tip labels chained in one row, five column titles and a
 * bottom separator. Every label is sized to its text when made. The constructor places the tips
 * once. layoutSubviews recomputes the column widths from the current width on each layout and
 * moves only the titles, so they stay over the columns of QDXItemSellRecordCell rows.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordHeaderView.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXItemSellRecordHeaderView)

namespace {

// sizeToFit makes the frame's size match the text; the origin stays zero until the label is
// placed.
std::shared_ptr<UILabel> sellRecordHeaderLabel(const std::string& text, const char* font,
                                               std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setFont(QDXStyleSheet::globalFont(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(text);
    label->sizeToFit();
    return label;
}

// Places the label at (x, y), keeping its height; a width below 0 keeps its width.
void placeSellRecordHeaderLabel(UILabel& label, double x, double y, double width = -1) {
    CGRect frame = label.frame();
    frame.origin = CGPointMake(x, y);
    if (width >= 0) frame.size.width = width;
    label.setFrame(frame);
}

}  // namespace

QDXItemSellRecordHeaderView::QDXItemSellRecordHeaderView(const QDText& price) : UIView(CGRectZero) {
    const auto tipMask = UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin;
    tip1Label_ = sellRecordHeaderLabel(kPriceTip, "size12Font", QDXStyleSheet::globalColor("text136Color"));
    // The price text comes through QDDataItem::textOrEmpty, so a missing price still yields a
    // label to chain.
    tip2Label_ = sellRecordHeaderLabel(QDDataItem::textOrEmpty(price), "size12Font",
                                       QDXStyleSheet::globalColor("oriangeColor"));
    tip3Label_ = sellRecordHeaderLabel(kDifferenceTip, "size12Font", UIColor::colorWithWhiteAlpha(kTipWhite, 1));
    double x = 0;
    // Each tip starts where the previous one's sized width ends; widths 30 and 40 put the tips at
    // x 0, 30 and 70.
    for (const auto& tip : {tip1Label_, tip2Label_, tip3Label_}) {
        placeSellRecordHeaderLabel(*tip, x, kTipTop);
        // Flexible right and bottom margins keep the tips pinned to the top-left as the header
        // resizes.
        tip->setAutoresizingMask(tipMask);
        x += tip->frame().size.width;
        addSubview(tip);
    }
    auto titleColour = UIColor::colorWithWhiteAlpha(kTitleWhite, 1);
    buyerLabel_ = sellRecordHeaderLabel("买家", "size14Font", titleColour);
    priceLabel_ = sellRecordHeaderLabel("拍下价格", "size14Font", titleColour);
    quatityLabel_ = sellRecordHeaderLabel("数量", "size14Font", titleColour);
    timeLabel_ = sellRecordHeaderLabel("付款时间", "size14Font", titleColour);
    skuPropLabel_ = sellRecordHeaderLabel("款式和型号", "size14Font", titleColour);
    // The titles are added at a zero origin; layoutSubviews gives them their places.
    for (const auto& title : {buyerLabel_, priceLabel_, quatityLabel_, timeLabel_, skuPropLabel_}) addSubview(title);

    // It starts at y -2 with zero width inside the zero frame; flexible width and top margin then
    // carry it to the bottom edge, full width, once the header gets its real frame.
    separtor_ = std::make_shared<UIView>(CGRectMake(0, -kSeparatorHeight, 0, kSeparatorHeight));
    separtor_->setBackgroundColor(QDXStyleSheet::globalColor("gray230Color"));
    separtor_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    addSubview(separtor_);
}

void QDXItemSellRecordHeaderView::layoutSubviews() {
    UIView::layoutSubviews();
    // The columns are recomputed on every layout, so the titles follow the width after rotation.
    columns_ = QDXItemSellRecordCell::Columns::forRootOrientationAndRowWidth(bounds().size.width);
    // g is the stride of the buyer and price columns; each of these titles is g minus the gap
    // wide, which leaves the gap before the next column.
    const double g = columns_.buyerAndPriceWidth(bounds().size.width);
    const double gap = QDXItemSellRecordCell::kColumnGap;
    placeSellRecordHeaderLabel(*buyerLabel_, 0, kTitleTop, g - gap);
    placeSellRecordHeaderLabel(*priceLabel_, g, kTitleTop, g - gap);
    placeSellRecordHeaderLabel(*quatityLabel_, 2 * g, kTitleTop, columns_.quantity);
    // With g 100, quantity 60 and gap 10, the titles sit at x 0, 100, 200 and 270, and the style
    // title sits at 280 plus the time width.
    placeSellRecordHeaderLabel(*timeLabel_, 2 * g + columns_.quantity + gap, kTitleTop, columns_.time);
    // The last title keeps its own text width.
    placeSellRecordHeaderLabel(*skuPropLabel_, 2 * g + columns_.quantity + columns_.time + 2 * gap, kTitleTop);
}
