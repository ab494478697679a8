// What the app's control, text and caption cells share: the separator image line at
// the bottom of a row, the faint selected background, the text label's inset frame.
#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIImageView;
class UITableViewCell;
class UIView;

namespace QDTableCellParts {

inline constexpr double kTextLabelInsetX = 20, kTextLabelInsetY = 10;
// The row height the control and text cells draw their separator line at.
inline constexpr double kSeparatorRowHeight = 51;

// An image view of "user_image_separator_line" with a zero frame, added to the cell's
// content view.
std::shared_ptr<UIImageView> addSeparatorLineView(UITableViewCell& cell);
// A plain view of the cell's bounds, black at alpha 0.06.
std::shared_ptr<UIView> selectedBackgroundView(const UITableViewCell& cell);
// The content view's bounds inset by 20 left and right, 10 top and bottom.
CGRect insetTextLabelFrame(const UITableViewCell& cell);

}  // namespace QDTableCellParts
