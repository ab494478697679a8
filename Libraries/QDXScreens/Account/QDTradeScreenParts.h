// What the bought-trades lists and the logistics quick view share: the list background
// pattern, the refresh button in the bottom-right corner and its spinner, and the
// message shown over an empty screen.
#pragma once

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"

class NSObject;
class QDEmptyView;
class QDUserRefreshButton;
class UIColor;

namespace QDTradeScreenParts {

inline constexpr const char* kBackgroundPatternName = "image_background_default";
inline constexpr const char* kRefreshImageName = "web_toolBar_refresh";
inline constexpr double kRefreshButtonSide = 50, kRefreshButtonRight = 70, kRefreshButtonBottom = 69;

// The "image_background_default" pattern (white without the picture).
std::shared_ptr<UIColor> backgroundPattern();
// A 50-point refresh button 20 points from the right and 19 from the bottom of the bounds,
// keeping to that corner, sending the action to the target on touch-up-inside.
std::shared_ptr<QDUserRefreshButton> refreshButton(const CGRect& bounds, NSObject* target, const std::string& action);
// The spinner in place of the picture, or the picture again.
void showRefreshActivity(QDUserRefreshButton* button, bool loading);
// An empty view of the bounds with the message, following the screen's size.
std::shared_ptr<QDEmptyView> emptyView(const CGRect& bounds, const std::string& message);

}  // namespace QDTradeScreenParts
