/*
 * Builds a hot-price tile: a bordered colour button with three centred labels for route, price and
 * date, which setHotFlightInfo fills from one offer. setHighlighted turns the labels white while
 * pressed and gives them their resting colours otherwise, then lets the base button handle its own
 * colours. The cancel-touch action goes through the same path, so a cancelled touch does not leave
 * white text behind.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightHotPriceButton.h"

#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

// Registered so the "onTouchCancel:" target-action set in the constructor resolves to
// onTouchCancel.
QD_REGISTER_CLASS(QDFlightHotPriceButton, b) {
    b.selector("onTouchCancel:", &QDFlightHotPriceButton::onTouchCancel);
}

namespace {

constexpr double kHotTileLabelLeft = 1;
constexpr double kHotTileLabelWidth = 120;

std::shared_ptr<UIColor> hotTileRestingPrice() { return UIColor::colorWithRedGreenBlueAlpha(1, 64 / 255.0, 31 / 255.0, 1); }

// "yyyy-MM-dd" as "MM-dd"; any other text as it stands.
std::string hotTileDate(const std::string& day) {
    // Only a 10-character text with '-' at positions 4 and 7 is shortened, to its last five
    // characters; an empty text, a shorter one or one with other separators comes back unchanged.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return day;
    return day.substr(5);
}

}  // namespace

QDFlightHotPriceButton::QDFlightHotPriceButton(const CGRect& frame, std::shared_ptr<UIColor> normalColor,
                                               std::shared_ptr<UIColor> selectColor)
    : QDColorButton(frame, std::move(normalColor), std::move(selectColor)) {
    using QDFlightListStyle::grey;
    layer()->setBorderWidth(1);
    layer()->setBorderColor(UIColor::colorWithRedGreenBlueAlpha(219 / 255.0, 224 / 255.0, 228 / 255.0, 1)->CGColor());
    // Each label starts 1 point in and is 120 wide, so 1 + 120 + 1 fills the 122-point tile inside
    // its 1-point border.
    cityLabel_ = QDFlightListStyle::label(CGRectMake(kHotTileLabelLeft, 25, kHotTileLabelWidth, 14),
                                          QDFont::fzltFontOfSize(14), grey(102));
    priceLabel_ = QDFlightListStyle::label(CGRectMake(kHotTileLabelLeft, 51, kHotTileLabelWidth, 24),
                                           QDFont::fzltFontOfSize(24), QDFlightListStyle::priceColor());
    dateLabel_ = QDFlightListStyle::label(CGRectMake(kHotTileLabelLeft, 82, kHotTileLabelWidth, 16),
                                          QDFont::fzltFontOfSize(16), grey(136));
    for (const auto& label : {cityLabel_, priceLabel_, dateLabel_}) {
        label->setTextAlignment(UITextAlignmentCenter);
        // Labels take no touches, so a tap on the text reaches the button.
        label->setUserInteractionEnabled(false);
        addSubview(label);
    }
    addTargetActionForControlEvents(this, "onTouchCancel:", UIControlEventTouchCancel);
}

void QDFlightHotPriceButton::setHotFlightInfo(const Value& info) {
    hotFlightInfo_ = info;
    cityLabel_->setText(NSString::stringWithFormat("%@-%@", info["depart_city_name"], info["arrive_city_name"]));
    // A price no fare can be (a damaged answer's) shows as none.
    priceLabel_->setText(QDFlightListStyle::sensiblePrice(info["price"]) ? NSString::stringWithFormat("¥%@", info["price"])
                                                                         : std::string());
    // A date that is not a string shows as empty text.
    dateLabel_->setText(hotTileDate(info["depart_date"].asString().value_or("")));
}

void QDFlightHotPriceButton::setHighlighted(bool highlighted) {
    // The labels exist only after the frame constructor; with the default constructor, only the
    // base highlighting runs.
    if (cityLabel_) {
        using QDFlightListStyle::grey;
        cityLabel_->setTextColor(highlighted ? UIColor::whiteColor() : grey(102));
        priceLabel_->setTextColor(highlighted ? UIColor::whiteColor() : hotTileRestingPrice());
        dateLabel_->setTextColor(highlighted ? UIColor::whiteColor() : grey(136));
    }
    QDColorButton::setHighlighted(highlighted);
}

void QDFlightHotPriceButton::onTouchCancel(const std::shared_ptr<NSObject>&) {
    setHighlighted(false);
}
