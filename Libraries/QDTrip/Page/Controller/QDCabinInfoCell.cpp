/*
 * Builds one table row for a cabin offer. The constructor lays out fixed-frame labels, badges,
 * icons and the flagship mark. layoutSubviews sizes the buy button and the bottom line from the
 * cell's width, and setCabinInfo fills texts and visibility from a dictionary Value.
 */
#include "Libraries/QDTrip/Page/Controller/QDCabinInfoCell.h"

#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDCabinInfoCell)

namespace {

// Grey levels passed to QDFlightListStyle::grey for the background, the discount text and the
// bottom line.
constexpr int kCabinCellGround = 244;
constexpr int kCabinCellText = 136;
constexpr int kCabinCellLine = 225;
constexpr const char* kCabinServiceIcons[] = {"xiehuirenzheng.png", "xiaobaofuwu.png", "24xiaoshi.png"};

}  // namespace

QDCabinInfoCell::QDCabinInfoCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    using namespace QDFlightListStyle;
    auto ground = std::make_shared<UIView>(CGRectZero);
    ground->setBackgroundColor(grey(kCabinCellGround));
    setBackgroundView(ground);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto content = contentView();
    agentNameLabel_ = label(CGRectMake(20, 20, 200, 20), UIFont::systemFontOfSize(18), UIColor::blackColor());
    priceLabel_ = label(CGRectMake(300, 20, 60, 20), UIFont::systemFontOfSize(18), priceColor());
    discountLabel_ = label(CGRectMake(360, 20, 60, 20), UIFont::systemFontOfSize(12), grey(kCabinCellText));
    // The cabin class and few-seats badges are buttons whose titles carry the text.
    cabinTypeLabel_ = badge(CGRectMake(308, 50, 45, 15));
    lessLabel_ = badge(CGRectMake(360, 50, 30, 15));
    lessLabel_->setTitleForState("少量", UIControlStateNormal);
    for (const auto& text : {agentNameLabel_, priceLabel_, discountLabel_}) content->addSubview(text);
    content->addSubview(cabinTypeLabel_);
    content->addSubview(lessLabel_);
    // The three service icons sit at x 20, 40 and 60, each 15 wide.
    double x = 20;
    for (const char* icon : kCabinServiceIcons) {
        auto image = std::make_shared<UIImageView>(UIImage::imageNamed(icon));
        image->setFrame(CGRectMake(x, 50, 15, 15));
        content->addSubview(image);
        x += 20;
    }
    // Over the three icons, so that a flagship agent shows the mark instead.
    qijianLabel_ = label(CGRectMake(13, 50, 100, 20), QDFont::fzltFontOfSize(18), timeColor());
    // Its background matches the cell's, so when shown it covers the icons beneath it (x 13 to
    // 113).
    qijianLabel_->setBackgroundColor(grey(kCabinCellGround));
    qijianLabel_->setText("［旗舰］");
    qijianLabel_->setHidden(true);
    content->addSubview(qijianLabel_);
    // Zero frame here; layoutSubviews places it once the width is known.
    buyBtn_ = std::make_shared<UIButton>(CGRectZero);
    buyBtn_->setBackgroundImageForState(UIImage::imageNamed("trip_buy_normal.png"), UIControlStateNormal);
    buyBtn_->setBackgroundImageForState(UIImage::imageNamed("trip_buy_highlight.png"), UIControlStateHighlighted);
    buyBtn_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    content->addSubview(buyBtn_);
    lineView_ = std::make_shared<UIView>(CGRectZero);
    lineView_->setBackgroundColor(grey(kCabinCellLine));
    content->addSubview(lineView_);
}

void QDCabinInfoCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    // Right-aligned 20 from the edge: a 320-wide cell puts the 90-wide button at x 210.
    buyBtn_->setFrame(CGRectMake(size.width - 110, 30, 90, 33));
    // A one-point separator along the bottom edge.
    lineView_->setFrame(CGRectMake(0, size.height - 1, size.width, 1));
}

void QDCabinInfoCell::setCabinInfo(const Value& cabin) {
    agentNameLabel_->setText(cabin["nick"].asString().value_or(""));
    priceLabel_->setText(QDFlightListStyle::priceText(cabin["price"]));
    const std::string discount = QDFlightListStyle::discountText(cabin["discount"]);
    // Parentheses are added only when cabin_class is non-zero and discountText gave text, so a
    // discount for cabin class 0 is not shown.
    discountLabel_->setText(cabin["cabin_class"].integerValue() != 0 && !discount.empty() ? "(" + discount + ")" : "");
    // The flagship mark shows for a non-zero qijian; otherwise it leaves the icons uncovered.
    qijianLabel_->setHidden(cabin["qijian"].integerValue() == 0);
    cabinTypeLabel_->setTitleForState(cabin["cabin_class_name"].asString().value_or(""), UIControlStateNormal);
    const std::string payType = cabin["pay_type_description"].asString().value_or("");
    // An empty or missing pay_type_description falls back to 购买.
    buyBtn_->setTitleForState(payType.empty() ? "购买" : payType, UIControlStateNormal);
    // The few-seats badge shows when QDFlightListStyle::fewSeatsLeft says so for left_number.
    lessLabel_->setHidden(!QDFlightListStyle::fewSeatsLeft(cabin["left_number"]));
}
