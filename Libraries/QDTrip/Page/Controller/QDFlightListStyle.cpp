#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace QDFlightListStyle {

std::shared_ptr<UIColor> grey(int level) { return UIColor::colorWithWhiteAlpha(level / 255.0, 1); }

std::shared_ptr<UIColor> priceColor() { return UIColor::colorWithRedGreenBlueAlpha(1, 68 / 255.0, 0, 1); }

std::shared_ptr<UIColor> timeColor() { return UIColor::colorWithRedGreenBlueAlpha(0, 130 / 255.0, 220 / 255.0, 1); }

std::shared_ptr<UILabel> label(const CGRect& frame, std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIButton> badge(const CGRect& frame) {
    auto badge = std::make_shared<UIButton>(frame);
    badge->setBackgroundImageForState(UIImage::imageNamed("lessback"), UIControlStateNormal);
    badge->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    badge->titleLabel()->setFont(QDFont::fzltFontOfSize(12));
    badge->setUserInteractionEnabled(false);
    return badge;
}

bool fewSeatsLeft(const Value& leftNumber) {
    if (leftNumber.isString() && leftNumber.stringValue() == "A") return false;
    return leftNumber.integerValue() <= 9;
}

std::string priceText(const Value& price) { return NSString::stringWithFormat("￥%@", price); }

}  // namespace QDFlightListStyle
