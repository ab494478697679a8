/*
 * Builds the pieces the control, text and caption cells share. The cells keep the returned
 * separator view and set its frame themselves in layoutSubviews.
 */
#include "Libraries/QDUI/Views/QDTableCellParts.h"

#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace QDTableCellParts {

namespace {

constexpr const char* kSeparatorLineImageName = "user_image_separator_line";
constexpr double kSelectedBackgroundAlpha = 0.06;

}  // namespace

std::shared_ptr<UIImageView> addSeparatorLineView(UITableViewCell& cell) {
    auto line = UIImageViewQDAdditions::initWithFrameImageName(CGRectZero, kSeparatorLineImageName);
    // Added to the content view, not the cell, and left at a zero frame until the owning cell lays
    // it out.
    cell.contentView()->addSubview(line);
    return line;
}

std::shared_ptr<UIView> selectedBackgroundView(const UITableViewCell& cell) {
    auto view = std::make_shared<UIView>(cell.bounds());
    // White 0 is black; only the alpha makes it faint.
    view->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, kSelectedBackgroundAlpha));
    return view;
}

CGRect insetTextLabelFrame(const UITableViewCell& cell) {
    return CGRectInset(cell.contentView()->bounds(), kTextLabelInsetX, kTextLabelInsetY);
}

}  // namespace QDTableCellParts
