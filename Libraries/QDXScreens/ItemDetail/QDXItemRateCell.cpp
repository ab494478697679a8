/*
 * Lays out and measures one rate row. The constructor builds the five subviews once. setObject
 * keeps a new rate, and refreshDisplay fills the texts and lays the cell out at once, with
 * layoutSubviews sizing each text label to its measured text. sizeWithItemRateConstrainedToSize
 * measures the same texts in the same fonts without a cell, so the table can get heights before
 * any cell exists.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateCell.h"

#include <algorithm>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemRate.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDXItemRateCell)

namespace {

constexpr double kRateCellNoFeedbackHeight = 42;

// Multi-line labels get numberOfLines 0, so they wrap to as many lines as their frame allows. The
// frame starts empty and is set in layoutSubviews.
std::shared_ptr<UILabel> rateCellLabel(const char* font, std::shared_ptr<UIColor> colour, bool multiLine) {
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setFont(QDXStyleSheet::globalFont(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    if (multiLine) label->setNumberOfLines(0);
    return label;
}

// A font name the style sheet does not resolve measures as 0 high instead of failing.
double rateTextHeight(const std::string& text, const char* font, CGSize box) {
    auto measuring = QDXStyleSheet::globalFont(font);
    return measuring ? sizeWithFontConstrainedToSize(text, *measuring, box).height : 0;
}

// Empty text or a missing font gives a zero size, so a rate with no answer leaves the reply label
// with an empty frame.
CGSize rateLabelSize(const UILabel& label, CGSize box) {
    if (label.text().empty() || !label.font()) return CGSizeZero;
    return sizeWithFontConstrainedToSize(label.text(), *label.font(), box);
}

}  // namespace

QDXItemRateCell::QDXItemRateCell() {
    // Clipping keeps subviews that reach past the cell's bounds from drawing outside it.
    setClipsToBounds(true);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setBackgroundColor(UIColor::clearColor());
    buyerNameLabel_ = rateCellLabel("size12Font", QDXStyleSheet::globalColor("light102GrayColor"), false);
    buyerCreditView_ = std::make_shared<QDUserCreditView>(CGRectZero);
    feedbackLabel_ = rateCellLabel("size14Font", UIColor::colorWithWhiteAlpha(kFeedbackWhite, 1), true);
    feedbackLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin);
    feedbackDateAndSkuLabel_ = rateCellLabel("size12Font", UIColor::colorWithWhiteAlpha(kDateWhite, 1), true);
    replyLabel_ = rateCellLabel("size14Font", UIColor::colorWithRedGreenBlueAlpha(kReplyRed, kReplyGreen, kReplyBlue, 1),
                                true);
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             buyerNameLabel_, buyerCreditView_, feedbackLabel_, feedbackDateAndSkuLabel_, replyLabel_})
        contentView()->addSubview(view);
}

std::string QDXItemRateCell::dateAndSkuText(const QDKapiItemRate& rate) {
    return "[" + QDDataItem::textOrEmpty(rate.feedbackDate) + "] " + rate.skuInfo();
}

std::string QDXItemRateCell::replyText(const QDKapiItemRate& rate) {
    if (!rate.reply) return {};
    return NSString::stringWithFormat(kReplyFormat, *rate.reply);
}

CGSize QDXItemRateCell::sizeWithItemRateConstrainedToSize(const std::shared_ptr<QDKapiItemRate>& rate, CGSize size) {
    const CGSize box = CGSizeMake(size.width - kTextLeft, size.height);
    double height = kRateCellNoFeedbackHeight;
    // With feedback, the 42 base is replaced, not added to.
    if (rate && rate->feedback) height = rateTextHeight(*rate->feedback, "size14Font", box) + kDateGap + kCreditTop;
    if (rate) {
        // Measured without the brackets the row puts around the date.
        height += rateTextHeight(QDDataItem::textOrEmpty(rate->feedbackDate) + " " + rate->skuInfo(), "size12Font", box);
        if (rate->reply) height += rateTextHeight(replyText(*rate), "size14Font", box) + kReplyGap;
    }
    return CGSizeMake(size.width, std::max(height, kMinimumRowHeight));
}

double QDXItemRateCell::tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const {
    // Without a table, the cell's own width is used, and 9999 leaves the height practically
    // unbounded. An object that is not a rate casts to null and gets the 60 minimum.
    const double width = tableView ? tableView->bounds().size.width : bounds().size.width;
    return sizeWithItemRateConstrainedToSize(std::dynamic_pointer_cast<QDKapiItemRate>(object),
                                             CGSizeMake(width, 9999))
        .height;
}

void QDXItemRateCell::setObject(std::shared_ptr<NSObject> object) {
    auto rate = std::dynamic_pointer_cast<QDKapiItemRate>(object);
    // The base cell gets every object, even an unchanged rate or an object that is not a rate, in
    // which case rate is null.
    TableViewCell::setObject(object);
    if (rate == itemRate_) return;
    itemRate_ = std::move(rate);
    refreshDisplay();
}

void QDXItemRateCell::refreshDisplay() {
    // A null rate is shown from a default-constructed rate, so the labels are refilled instead of
    // keeping the previous rate's text.
    const QDKapiItemRate empty;
    const QDKapiItemRate& rate = itemRate_ ? *itemRate_ : empty;
    buyerNameLabel_->setText(QDDataItem::textOrEmpty(rate.userNick));
    buyerNameLabel_->sizeToFit();
    buyerCreditView_->buyerCreditViewWithLevel(QDDataItem::intOf(rate.userStar));
    feedbackLabel_->setText(QDDataItem::textOrEmpty(rate.feedback));
    feedbackDateAndSkuLabel_->setText(dateAndSkuText(rate));
    replyLabel_->setText(replyText(rate));
    // Laying out at once resizes the labels to the new texts now, not on the next layout pass.
    setNeedsLayout();
    layoutIfNeeded();
}

void QDXItemRateCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    auto parent = superview();
    const double width = parent ? parent->bounds().size.width : bounds().size.width;
    const CGSize box = CGSizeMake(width - kTextLeft, kMeasureHeight);
    buyerNameLabel_->setFrame(CGRectMake(0, kTopMargin, kNameWidth, kNameHeight));
    CGRect credit = buyerCreditView_->frame();
    buyerCreditView_->setFrame(CGRectMake(0, kCreditTop, credit.size.width, credit.size.height));
    const CGSize feedback = rateLabelSize(*feedbackLabel_, box);
    feedbackLabel_->setFrame(CGRectMake(kTextLeft, kTopMargin, feedback.width, feedback.height));
    const CGSize date = rateLabelSize(*feedbackDateAndSkuLabel_, box);
    // Each label stacks under the heights measured above it. With no feedback, the date line sits
    // at 18 + 6 = 24, and the reply goes another 10 below the date.
    feedbackDateAndSkuLabel_->setFrame(
        CGRectMake(kTextLeft, feedback.height + kTopMargin + kDateGap, date.width, date.height));
    const CGSize reply = rateLabelSize(*replyLabel_, box);
    replyLabel_->setFrame(CGRectMake(kTextLeft, date.height + feedback.height + kTopMargin + kDateGap + kReplyGap,
                                     reply.width, reply.height));
}
