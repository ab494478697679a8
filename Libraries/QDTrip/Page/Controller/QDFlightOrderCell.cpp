/*
 * Draws one order as a rounded white card inside a table cell. The constructor creates every
 * label, button and separator once, layoutSubviews places the pieces that depend on the cell's
 * width, and setOrderInfo fills the texts from an order dictionary and decides whether the pay and
 * cancel buttons show. The first flight segment supplies the times, airports, seller and airline,
 * and the passenger list supplies the count and names. setExpanded only turns the disclosure
 * arrow, and layoutSubviews keeps that turn when it moves the arrow.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderCell.h"

#include <numbers>

#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderKit.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDFlightOrderCell)

namespace {

using QDFlightOrderKit::textOf;

// Text colour codes of the card; any other value falls back to black.
enum OrderCardColour { kOrderCardBlack, kOrderCardGrey, kOrderCardOrange };

std::shared_ptr<UIColor> orderCardColour(int colour) {
    switch (colour) {
    case kOrderCardGrey: return UIColor::colorWithRedGreenBlueAlpha(136 / 255.0, 136 / 255.0, 136 / 255.0, 1);
    case kOrderCardOrange: return UIColor::colorWithRedGreenBlueAlpha(1, 99 / 255.0, 39 / 255.0, 1);
    default: return UIColor::blackColor();
    }
}

std::shared_ptr<UIButton> orderCardButton(const std::string& title, int titleColour, const char* normal,
                                          const char* highlighted) {
    auto button = std::make_shared<UIButton>(CGRectZero);
    button->setTitleForState(title, UIControlStateNormal);
    // A black-coded button gets a white title over its background image; the other codes use their
    // own colour.
    button->setTitleColorForState(titleColour == kOrderCardBlack ? UIColor::whiteColor() : orderCardColour(titleColour),
                                  UIControlStateNormal);
    button->titleLabel()->setFont(QDFont::fzltFontOfSize(14));
    // A missing image is skipped, leaving that state without a background. The stretch keeps 5
    // points of the left edge fixed.
    for (auto [name, state] : {std::pair{normal, UIControlStateNormal}, std::pair{highlighted, UIControlStateHighlighted}})
        if (auto image = UIImage::imageNamed(name))
            button->setBackgroundImageForState(image->stretchableImageWithLeftCapWidthTopCapHeight(5, 0), state);
    // Buttons start hidden; setOrderInfo shows them only for an unpaid order.
    button->setHidden(true);
    return button;
}

std::shared_ptr<UIView> orderCardSeparator() {
    auto separator = std::make_shared<UIImageView>(CGRectZero);
    if (auto image = UIImage::imageNamed("common_tableview_seperator"))
        separator->setImage(image->resizableImageWithCapInsets(UIEdgeInsetsZero));
    // The width follows the cell, and layoutSubviews also sets it outright.
    separator->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    return separator;
}

}  // namespace

QDFlightOrderCell::QDFlightOrderCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setBackgroundColor(UIColor::clearColor());
    // Clipping hides card parts below the cell's height, such as the detail text starting at y
    // 185, when the row is short.
    setClipsToBounds(true);
    cardView_ = std::make_shared<UIView>(CGRectZero);
    cardView_->setBackgroundColor(UIColor::whiteColor());
    cardView_->layer()->setBorderWidth(1);
    cardView_->layer()->setBorderColor(UIColor::colorWithRedGreenBlueAlpha(219 / 255.0, 224 / 255.0, 228 / 255.0, 1)->CGColor());
    cardView_->layer()->setCornerRadius(10);
    cardView_->setClipsToBounds(true);
    // The card is added first, so every label and button added afterwards draws on top of it.
    addSubview(cardView_);

    // Labels made with a zero frame here get their place in layoutSubviews; the others keep these
    // fixed frames.
    totalLabel_ = addLabel(CGRectMake(40, 18, 50, 14), kOrderCardBlack);
    totalLabel_->setText("总价:");
    priceLabel_ = addLabel(CGRectMake(80, 18, 120, 14), kOrderCardOrange);
    sellerLabel_ = addLabel(CGRectMake(150, 18, 500, 14), kOrderCardGrey);
    cancelBtn_ = orderCardButton("取消订单", kOrderCardGrey, "cancel_normal.png", "cancel_highlight.png");
    addSubview(cancelBtn_);
    payBtn_ = orderCardButton("立即付款", kOrderCardBlack, "pay_normal.png", "pay_highlight.png");
    addSubview(payBtn_);
    topSeparator_ = orderCardSeparator();
    addSubview(topSeparator_);
    cityLabel_ = addLabel(CGRectMake(40, 84, 100, 14), kOrderCardBlack);
    timeLabel_ = addLabel(CGRectMake(260, 100, 200, 14), kOrderCardGrey);
    passcountLabel_ = addLabel(CGRectZero, kOrderCardGrey);
    airLineLabel_ = addLabel(CGRectMake(40, 108, 300, 14), kOrderCardGrey);
    bottomSeparator_ = orderCardSeparator();
    addSubview(bottomSeparator_);
    orderNoLabel_ = addLabel(CGRectMake(40, 170, 200, 14), kOrderCardGrey);
    orderTitleLabel_ = addLabel(CGRectZero, kOrderCardGrey);
    orderTitleLabel_->setText("订单状态:");
    orderStatusLabel_ = addLabel(CGRectZero, kOrderCardOrange);
    detailLabel_ = addLabel(CGRectZero, kOrderCardGrey);
    detailLabel_->setText("订单详情");
    arrowImage_ = std::make_shared<UIImageView>(UIImage::imageNamed("arrow_gray.png"));
    addSubview(arrowImage_);
    detailInfoLabel_ = addLabel(CGRectMake(40, 185, 500, 100), kOrderCardGrey);
    // Four lines fit the four lines built by detailTextOfOrder.
    detailInfoLabel_->setNumberOfLines(4);
}

std::shared_ptr<UILabel> QDFlightOrderCell::addLabel(const CGRect& frame, int colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(QDFont::fzltFontOfSize(14));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(orderCardColour(colour));
    addSubview(label);
    return label;
}

void QDFlightOrderCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    const double w = size.width, h = size.height;
    // For a 600-point cell the card spans x 20 to 580 and the cancel and pay buttons sit at 330
    // and 440. The max keeps widths from going negative in narrow cells.
    cardView_->setFrame(CGRectMake(20, 5, std::max(0.0, w - 40), std::max(0.0, h - 10)));
    cancelBtn_->setFrame(CGRectMake(w - 270, 15, 90, 30));
    payBtn_->setFrame(CGRectMake(w - 160, 15, 90, 30));
    topSeparator_->setFrame(CGRectMake(40, 56, std::max(0.0, w - 80), 2));
    bottomSeparator_->setFrame(CGRectMake(40, 150, std::max(0.0, w - 80), 2));
    passcountLabel_->setFrame(CGRectMake(w - 155, 100, 100, 14));
    orderTitleLabel_->setFrame(CGRectMake(260, 170, 100, 14));
    orderStatusLabel_->setFrame(CGRectMake(320, 170, 100, 14));
    detailLabel_->setFrame(CGRectMake(w - 155, 170, 90, 14));
    // The frame of a turned view is its bounding box: place it unturned.
    const CGAffineTransform turn = arrowImage_->transform();
    arrowImage_->setTransform(CGAffineTransformIdentity);
    arrowImage_->setFrame(CGRectMake(w - 80, 170, 16, 16));
    arrowImage_->setTransform(turn);
}

std::string QDFlightOrderCell::detailTextOfOrder(const Value& order) {
    // Only the first segment is read.
    const Value segment = order["flight"][0];
    std::string names;
    // Names are joined with commas in list order. A missing or non-array passenger list leaves the
    // passenger line empty.
    if (const Value passengers = order["passengers"]; passengers.isArray())
        for (const Value& passenger : *passengers.arrayPtr()) {
            if (!names.empty()) names += ",";
            names += textOf(passenger["passenger_name"]);
        }
    // The CR-LF breaks split the text into four lines: departure, arrival, passengers, then the
    // contact with the phone in brackets.
    return "起飞时间:" + textOf(segment["depart_date"]) + "   起飞机场:" + textOf(segment["depart_airport_name"]) +
           " \r\n降落时间:" + textOf(segment["arrive_date"]) + "   降落机场:" + textOf(segment["arrive_airport_name"]) +
           " \r\n登机人:" + names + " \r\n联系人:" + textOf(order["relation_name"]) + "(" +
           textOf(order["relation_phone"]) + ")";
}

void QDFlightOrderCell::setOrderInfo(const Value& order) {
    // An order without segments reads empty segment texts.
    const Value segment = order["flight"][0];
    priceLabel_->setText("￥" + textOf(order["price"]));
    sellerLabel_->setText("(" + textOf(segment["seller_nick"]) + ")");
    cityLabel_->setText(textOf(order["depart_city_name"]) + "-" + textOf(order["arrive_city_name"]));
    timeLabel_->setText("起飞时间：" + textOf(segment["depart_date"]));
    const Value passengers = order["passengers"];
    // A missing or non-array list counts as zero passengers.
    passcountLabel_->setText("乘机人数：" + std::to_string(passengers.isArray() ? passengers.count() : 0));
    airLineLabel_->setText(textOf(segment["airline_name"]) + "-" + textOf(segment["flight_name"]));
    orderNoLabel_->setText("订单号:" + textOf(order["id"]));
    orderStatusLabel_->setText(QDFlightHelper::getPayStatus(order["status"].integerValue()));
    detailInfoLabel_->setText(detailTextOfOrder(order));
    // Status 1 is the only status that shows pay and cancel. Every other status hides both, which
    // matters because a reused cell may still show them from an earlier order.
    const bool unpaid = order["status"].intValue() == 1;
    payBtn_->setHidden(!unpaid);
    cancelBtn_->setHidden(!unpaid);
}

void QDFlightOrderCell::setExpanded(bool expanded) {
    // Half a turn points the arrow the other way, and layoutSubviews preserves the turn.
    arrowImage_->setTransform(expanded ? CGAffineTransformMakeRotation(std::numbers::pi) : CGAffineTransformIdentity);
}
