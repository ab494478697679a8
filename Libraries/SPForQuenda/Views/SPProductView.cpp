/*
 * Builds the order summary entirely in the constructor; afterwards the view only reacts to taps,
 * enable changes and orientation changes. Each of the three rows comes from addRow, which creates
 * a row proxy, sets its key and value texts, adds both labels to this view and records the proxy
 * under its key. The product and counterparty values are kept as strings so that changPosition can
 * remeasure them and recompute frames for the new column width. It uses the same setValueFrame
 * rule as the constructor. Taps reach the delegate through the registered "confirmBtnClick:"
 * selector.
 */
#include "SPProductView.h"

#include "Libraries/SPForQuenda/Models/SPCaisherBalanceInfo.h"
#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Widgets/SPAsyncImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPButton.h"
#include "Libraries/SPForQuenda/Widgets/SPDisplayCellProxy.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Libraries/SPForQuenda/Widgets/SPOrientation.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIStringDrawing.h"

// Registers the name so that the string action given to the button in the constructor resolves to
// confirmBtnClick.
QD_REGISTER_CLASS(SPProductView, b) { b.selector("confirmBtnClick:", &SPProductView::confirmBtnClick); }

namespace {

constexpr CGRect kProductCashIconFrame{{20, 20}, {76, 23}};
constexpr CGRect kProductPictureFrame{{20, 75}, {64, 64}};
constexpr CGRect kProductPictureFrameInner{{26, 81}, {52, 52}};
constexpr double kProductButtonFromRight = 132;
constexpr double kProductButtonTop = 20;
constexpr double kProductButtonWidth = 112;
constexpr double kProductButtonHeight = 33;
constexpr double kProductLineInset = 20;
constexpr double kProductLineY = 63;
constexpr double kProductLineHeight = 5;
constexpr int kProductButtonStyle = 7;
constexpr int kProductRowStyle = 1;

struct ProductColumns {
    double width, secondX;
};

// Example: landscape gives columns 230 wide with the second at 94 + 370 = 464; portrait gives 200
// wide with the second at 94 + 245 = 339.
ProductColumns productColumns(bool landscape) {
    return landscape ? ProductColumns{SPProductView::kLandscapeColumnWidth,
                                      SPProductView::kColumnX + SPProductView::kLandscapeColumnStep}
                     : ProductColumns{SPProductView::kPortraitColumnWidth,
                                      SPProductView::kColumnX + SPProductView::kPortraitColumnStep};
}

}  // namespace

SPProductView::SPProductView(const std::shared_ptr<SPCaisherBalanceInfo>& info,
                             const std::optional<std::string>& imgURL, int type, const CGRect& frame,
                             WeakDelegate<SPProductViewDelegate> delegate)
    : UIView(frame), delegate_(std::move(delegate)) {
    // A null info is replaced by a default-constructed one, so the field reads below need no null
    // checks.
    auto given = info ? info : std::make_shared<SPCaisherBalanceInfo>();
    double width = frame.size.width;

    titleBgImgv_ = std::make_shared<UIImageView>(CGRectMake(0, 0, width, kHeight));
    titleBgImgv_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    titleBgImgv_->setImage(ResCache::LoadImageRes("vertical_cash_bg.png"));
    addSubview(titleBgImgv_);
    auto cashIcon = std::make_shared<UIImageView>(kProductCashIconFrame);
    cashIcon->setImage(ResCache::LoadImageRes("cash_icon.png"));
    addSubview(cashIcon);

    // x is width − 132 with a 112 width, so the button's right end stays 20 points from the view's
    // right edge; the flexible left margin keeps that as the width changes.
    confirmBtn_ = std::make_shared<SPButton>(CGRectMake(width - kProductButtonFromRight, kProductButtonTop,
                                                        kProductButtonWidth, kProductButtonHeight),
                                             kProductButtonStyle);
    confirmBtn_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    // Only type 2 changes the caption; every other value gets the payment text.
    confirmBtn_->setText(std::string(type == 2 ? "确认收货" : "确认付款"));
    confirmBtn_->addTargetActionForControlEvents(this, "confirmBtnClick:", UIControlEventTouchUpInside);
    addSubview(confirmBtn_);

    lineImgv_ = std::make_shared<UIImageView>(
        CGRectMake(kProductLineInset, kProductLineY, width - 2 * kProductLineInset, kProductLineHeight));
    lineImgv_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    lineImgv_->setImage(ResCache::LoadImageRes("product_line.png"));
    addSubview(lineImgv_);
    pictureFrameImgv_ = std::make_shared<UIImageView>(kProductPictureFrame);
    pictureFrameImgv_->setImage(ResCache::LoadImageRes("product_bg.png"));
    addSubview(pictureFrameImgv_);
    // Without a URL no picture view is made and pictureView_ stays null; with a URL that NSURL
    // does not accept, the view is still added but nothing is loaded.
    if (imgURL) {
        pictureView_ = std::make_shared<SPAsyncImageView>(kProductPictureFrameInner);
        addSubview(pictureView_);
        if (auto url = NSURL::URLWithString(*imgURL)) pictureView_->loadImageFromURL(url);
    }

    // The product and the counterparty side by side.
    ProductColumns columns = productColumns(SPOrientation::rootOrientationIsLandscape());
    tempProductValueStr_ = given->productName();
    auto product = addRow(kProductKey, tempProductValueStr_);
    product->infoNameLabel()->setFrame(CGRectMake(kColumnX, kNameY, columns.width, kLineHeight));
    productValueLb_ = product->infoValueLabel();
    // The frame is decided by measuring the stored string, not by reading the label back.
    setValueFrame(*productValueLb_, CGPointMake(kColumnX, kValueY), columns.width, tempProductValueStr_);

    tempTradeValueStr_ = given->seller();
    auto trade = addRow(kTradeKey, tempTradeValueStr_);
    tradeNameValueLb_ = trade->infoNameLabel();
    tradeValueLb_ = trade->infoValueLabel();
    tradeNameValueLb_->setFrame(CGRectMake(columns.secondX, kNameY, columns.width, kLineHeight));
    setValueFrame(*tradeValueLb_, CGPointMake(columns.secondX, kValueY), columns.width, tempTradeValueStr_);

    // The amount payable at the right.
    auto amount = addRow(kAmountKey, "¥" + given->tradefee());
    auto amountName = amount->infoNameLabel();
    auto amountValue = amount->infoValueLabel();
    amountName->setTextAlignment(UITextAlignmentRight);
    amountValue->setTextAlignment(UITextAlignmentRight);
    amountValue->setFont(UIFont::systemFontOfSize(kAmountFontSize));
    amountValue->setTextColor(SPPub::colorWithRedGreenBlue(255, 71, 4));
    amountName->setFrame(CGRectMake(width - kAmountFromRight, kNameY, kAmountWidth, kLineHeight));
    amountValue->setFrame(CGRectMake(width - kAmountFromRight, kValueY, kAmountWidth, kAmountHeight));
    amountName->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    amountValue->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
}

// A second row with the same key replaces the earlier proxy in the map, but the earlier labels
// stay added as subviews.
std::shared_ptr<SPDisplayCellProxy> SPProductView::addRow(const std::string& key, const std::string& value) {
    auto row = SPDisplayCellProxy::proxyWithType(kProductRowStyle);
    row->infoNameLabel()->setText(key);
    row->infoValueLabel()->setText(value);
    addSubview(row->infoNameLabel());
    addSubview(row->infoValueLabel());
    productInfoDictionary_[key] = row;
    return row;
}

bool SPProductView::wrapsInColumn(const std::string& text, double columnWidth) {
    // Example: in portrait a value measuring 210 points exceeds the 200-point column and wraps;
    // one measuring exactly 200 stays on one line, since the comparison is strict.
    return sizeWithFont(text, *UIFont::systemFontOfSize(kTextFontSize)).width > columnWidth;
}

void SPProductView::setValueFrame(SPLabel& label, CGPoint origin, double columnWidth, const std::string& text) {
    bool twoLines = wrapsInColumn(text, columnWidth);
    // Two lines get a 35-point frame and one line gets 14 points; text needing more than two lines
    // is still limited to two.
    label.setNumberOfLines(twoLines ? 2 : 1);
    label.setFrame(CGRectMake(origin.x, origin.y, columnWidth, twoLines ? kTwoLineHeight : kLineHeight));
}

void SPProductView::confirmBtnClick(const std::shared_ptr<NSObject>&) {
    // Holds a strong reference to this view while the delegate runs, so the view survives even if
    // the delegate releases it during the callback.
    auto keep = weak_from_this().lock();
    if (auto delegate = delegate_.lock()) delegate->delegateConfirm();
}

// confirmBtn_ is always created by the constructor, so neither toggle checks for null.
void SPProductView::setConfirmBtnEnable() { confirmBtn_->setEnabled(true); }

void SPProductView::setConfirmBtnDisable() { confirmBtn_->setEnabled(false); }

void SPProductView::changPosition(UIInterfaceOrientation orientation) {
    ProductColumns columns = productColumns(UIInterfaceOrientationIsLandscape(orientation));
    UIView::animateWithDurationAnimations(kRelayoutDuration, [&] {
        // The product value keeps its current origin; only its width, line count and height follow
        // the new column.
        CGPoint product = productValueLb_->frame().origin;
        setValueFrame(*productValueLb_, CGPointMake(product.x, product.y), columns.width, tempProductValueStr_);
        // The counterparty moves to the second column; its name takes the column's
        // width only beside a value of one line.
        CGRect name = tradeNameValueLb_->frame();
        // Example: in landscape a counterparty measuring 250 points wraps in the 230 column, so
        // its name label keeps its current width; one measuring 150 gets the full 230.
        double nameWidth = wrapsInColumn(tempTradeValueStr_, columns.width) ? name.size.width : columns.width;
        tradeNameValueLb_->setFrame(CGRectMake(columns.secondX, name.origin.y, nameWidth, name.size.height));
        // The counterparty value keeps its y but moves to the new second-column x.
        setValueFrame(*tradeValueLb_, CGPointMake(columns.secondX, tradeValueLb_->frame().origin.y), columns.width,
                      tempTradeValueStr_);
    });
}
