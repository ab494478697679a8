/*
 * Builds the spinner and the label once, then lays them out as one centred group in every layout
 * pass. The label is resized to its text there, so its starting 80 x 40 frame lasts only until the
 * first layout.
 */
#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"

#include <cmath>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(LoadingPromptTableViewCell)

namespace {

constexpr CGRect kLoadingPromptLabelFrame{{0, 0}, {80, 40}};
constexpr double kLoadingPromptFontSize = 17;

}  // namespace

LoadingPromptTableViewCell::LoadingPromptTableViewCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    indicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    indicator_->startAnimating();
    contentView()->addSubview(indicator_);
    promptLabel_ = std::make_shared<UILabel>(kLoadingPromptLabelFrame);
    promptLabel_->setText(kPromptText);
    promptLabel_->setFont(UIFont::systemFontOfSize(kLoadingPromptFontSize));
    promptLabel_->setBackgroundColor(UIColor::clearColor());
    promptLabel_->setTextAlignment(UITextAlignmentCenter);
    contentView()->addSubview(promptLabel_);
}

void LoadingPromptTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Either subview can be set to nil through its setter, and layout then leaves both where they
    // are.
    if (!indicator_ || !promptLabel_) return;
    const CGSize text = sizeWithFont(promptLabel_->text(), *promptLabel_->font());
    promptLabel_->setFrame(CGRectMake(0, 0, text.width, text.height));
    const CGSize content = contentView()->bounds().size;
    const double spinnerWidth = indicator_->frame().size.width;
    // For example, content 320 x 246 with a 20-point spinner and 68-point text gives a group of
    // 98, left 111 and y 123; the spinner's centre is at 121 and the label's at 111 + 98 - 34 =
    // 175, which leaves the 10-point gap.
    const double groupWidth = std::trunc(spinnerWidth + text.width + kSpinnerTextGap);
    const double left = std::trunc((content.width - groupWidth) * 0.5);
    const double y = std::trunc(std::floor(content.height * 0.5));
    indicator_->setCenter(CGPointMake(std::floor(left + spinnerWidth * 0.5), y));
    promptLabel_->setCenter(CGPointMake(std::floor(left + groupWidth - text.width * 0.5), y));
}

double LoadingPromptTableViewCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    // The height is the same for every table and object.
    return kRowHeight;
}
