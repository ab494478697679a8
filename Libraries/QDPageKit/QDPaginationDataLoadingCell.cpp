/*
 * Builds the loading row's two subviews once, in the constructor: a grey spinner, animating from
 * the start, in the content view, and the cell's own text label set to the loading text. Each
 * layout pass then sizes both to fit and centres the spinner, the fixed gap and the text as one
 * group, both horizontally and vertically.
 */
#include "Libraries/QDPageKit/QDPaginationDataLoadingCell.h"

#include <cmath>

#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDPaginationDataLoadingCell)

namespace {
constexpr double kPaginationLoadingFontSize = 15;
}  // namespace

QDPaginationDataLoadingCell::QDPaginationDataLoadingCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    indicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    indicator_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin);
    contentView()->addSubview(indicator_);
    indicator_->startAnimating();
    auto& label = textLabel();
    // These masks matter little, because layoutSubviews sets both frames explicitly on every pass.
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight |
                               UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(UIFont::boldSystemFontOfSize(kPaginationLoadingFontSize));
    label->setText(NSLocalizedString(kLoadingText));
}

void QDPaginationDataLoadingCell::layoutSubviews() {
    // The base layout runs first so that the frames it gives the text label, from the cell style,
    // are overwritten below.
    UITableViewCell::layoutSubviews();
    auto& label = textLabel();
    label->sizeToFit();
    indicator_->sizeToFit();
    const CGSize content = contentView()->bounds().size;
    const CGSize text = label->frame().size;
    const CGSize spinner = indicator_->frame().size;
    // Left edge of the whole group. For example, with a content width of 320, text 80 wide and a
    // 20-wide spinner: floor(160 - (80 + 20 + 10) / 2) = 105. The spinner starts at 105 and the
    // label at 105 + 20 + 10 = 135. Flooring keeps both on whole points.
    const double x = std::floor(content.width / 2 - (text.width + spinner.width + kIndicatorTextGap) / 2);
    // Each view is centred vertically on its own height. With a content height of 44 and a spinner
    // 20 high, y = floor(22 - 10) = 12.
    indicator_->setFrame(CGRectMake(x, std::floor(content.height / 2 - spinner.height / 2), spinner.width, spinner.height));
    label->setFrame(CGRectMake(x + spinner.width + kIndicatorTextGap, std::floor(content.height / 2 - text.height / 2),
                               text.width, text.height));
}
