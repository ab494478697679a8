// The colours and small views the flight list, its rows and its filter pane share.
// Main thread only.
#pragma once

#include <memory>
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

// "￥" followed by the value as text.
std::string priceText(const class Value& price);

}  // namespace QDFlightListStyle
