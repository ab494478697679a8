// The colours and small views the flight list, its rows and its filter pane share.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIGeometry.h"

class UIButton;
class UIColor;
class UIImage;
class UILabel;
class UIFont;

namespace QDFlightListStyle {

// A grey of that level out of 255.
std::shared_ptr<UIColor> grey(int level);
// (255, 68, 0): prices.
std::shared_ptr<UIColor> priceColor();
// (0, 130, 220): times and the flagship mark.
std::shared_ptr<UIColor> timeColor();

// A label without text: font, colour, clear background.
std::shared_ptr<UILabel> label(const CGRect& frame, std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour);
// A badge: the "lessback" plate with a white title in the main font at 12; it takes no touches.
std::shared_ptr<UIButton> badge(const CGRect& frame);

// The few-seats rule of flights and cabins: "A" is plenty; any other value (none
// included) is few when read as an integer it is 9 or less.
bool fewSeatsLeft(const class Value& leftNumber);

// A price or a discount read as a number: a number, or a text that is one number whole;
// nullopt for anything else.
std::optional<double> numberOf(const class Value& value);
// The price when it is one a fare can be (above 0, at most kMaxFarePrice); a damaged answer's
// 1e308 or -1 is no price and shows as none.
inline constexpr double kMaxFarePrice = 1000000;
std::optional<double> sensiblePrice(const class Value& price);
// "￥" followed by the price as the answer gave it; "" when it is no sensible price.
std::string priceText(const class Value& price);
// A discount: "%.1f折" for a number above 0 and below 10, "全价" for 10; a short text that is
// no number ("全价") as it stands; "" for anything else.
std::string discountText(const class Value& discount);

}  // namespace QDFlightListStyle
