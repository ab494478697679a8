/*
 * Builds the price-calendar day button: two centred labels over stretched state images.
 * stateDidChange keeps both labels in the button's current title colour, and fillPriceInfo fills
 * them from a day record and sets the tag.
 */
#include "Libraries/QDTrip/Page/Controller/QDPriceButton.h"

#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDPriceButton)

QDPriceButton::QDPriceButton(const CGRect& frame) : UIButton(frame) {
    using namespace QDFlightListStyle;
    // Keeps a fixed 5-point left cap and stretches the rest. A missing picture yields null, so
    // that state gets no background image.
    auto stretched = [](const char* name) {
        auto image = UIImage::imageNamed(name);
        return image ? image->stretchableImageWithLeftCapWidthTopCapHeight(5, 0) : nullptr;
    };
    setBackgroundImageForState(stretched("price_normal.png"), UIControlStateNormal);
    setBackgroundImageForState(stretched("price_select.png"), UIControlStateHighlighted);
    setBackgroundImageForState(stretched("price_select.png"), UIControlStateSelected);
    setTitleColorForState(grey(136), UIControlStateNormal);
    setTitleColorForState(grey(252), UIControlStateHighlighted);
    setTitleColorForState(grey(252), UIControlStateSelected);
    dateLabel_ = label(CGRectMake(0, 5, 95, 20), QDFont::fzltFontOfSize(14), grey(136));
    dateLabel_->setTextAlignment(UITextAlignmentCenter);
    priceLabel_ = label(CGRectMake(0, 25, 95, 15), QDFont::fzltFontOfSize(12), grey(136));
    priceLabel_->setTextAlignment(UITextAlignmentCenter);
    // The labels ignore touches, so presses reach the button and drive its highlighted and
    // selected states.
    for (const auto& text : {dateLabel_, priceLabel_}) {
        text->setUserInteractionEnabled(false);
        addSubview(text);
    }
}

void QDPriceButton::stateDidChange() {
    UIButton::stateDidChange();
    // Returns while the constructor has not yet made the labels. Otherwise both labels copy the
    // colour that the base class now reports for the state.
    if (!dateLabel_) return;
    dateLabel_->setTextColor(currentTitleColor());
    priceLabel_->setTextColor(currentTitleColor());
}

void QDPriceButton::fillPriceInfo(const Value& priceInfo) {
    // A missing or non-string date becomes an empty day. The date label then stays empty because
    // no date is parsed from it.
    const std::string day = priceInfo["depart_date"].asString().value_or("");
    const auto date = CommonUtility::stringToDate(day);
    // "2013-12-31 周二" from its sixth character on: month, day and weekday.
    dateLabel_->setText(date ? NSString::substringFromIndex(CommonUtility::dateWithWeekDay(*date), 5) : "");
    // Removing the dashes turns "2013-12-31" into the integer tag 20131231, the key by which the
    // list finds the day.
    setTag(Value(NSString::stringByReplacingOccurrencesOfString(day, "-", "")).integerValue());
    priceLabel_->setText(QDFlightListStyle::priceText(priceInfo["price"]));
}
