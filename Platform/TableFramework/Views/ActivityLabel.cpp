/*
 * Builds a spinner and a one-line label, inside a coloured box for styles 2 and up or straight in
 * the view otherwise, and centres them side by side in the bounds. contentSize measures spinner,
 * gap and text; sizeThatFits adds the box padding. layoutSubviews clamps the content to the width
 * and positions the box, spinner and label. The text, font and animation setters mark layout dirty
 * because each one changes that size.
 */
#include "Platform/TableFramework/Views/ActivityLabel.h"

#include <algorithm>
#include <cmath>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(ActivityLabel, b) { b.property("text", &ActivityLabel::text, &ActivityLabel::setText); }

namespace {
// Relies on the enum order: every value from the black box onward is a box, bezel or banner style.
bool isBoxStyle(ActivityLabelStyle s) { return s >= ActivityLabelStyleBlackBox; }
bool isWhiteBackground(ActivityLabelStyle s) { return s == ActivityLabelStyleWhiteBox || s == ActivityLabelStyleWhiteBezel; }
}  // namespace

ActivityLabel::ActivityLabel(const CGRect& frame, ActivityLabelStyle style, std::string text)
    : UIView(frame), style_(style) {
    auto sheet = DefaultStyleSheet::current();
    // The grey style and both white-background styles use the grey spinner and the sheet's
    // activity text colour; the rest use white.
    const bool grey = style == ActivityLabelStyleGray || isWhiteBackground(style);
    spinner_ = std::make_shared<UIActivityIndicatorView>(grey ? UIActivityIndicatorViewStyleGray
                                                              : UIActivityIndicatorViewStyleWhite);
    spinner_->startAnimating();
    label_ = std::make_shared<UILabel>();
    label_->setBackgroundColor(UIColor::clearColor());
    label_->setFont(sheet->activityLabelFont());
    label_->setTextColor(grey ? sheet->tableActivityTextColor() : UIColor::whiteColor());
    label_->setText(text);
    label_->setLineBreakMode(UILineBreakModeTailTruncation);
    if (isBoxStyle(style)) {
        box_ = std::make_shared<UIView>();
        box_->setBackgroundColor(isWhiteBackground(style) ? UIColor::whiteColor()
                                                          : UIColor::colorWithWhiteAlpha(0, 0.8));
        // The banner keeps square corners; the white box rounds by 8 and the other box styles by
        // 10.
        if (style != ActivityLabelStyleBlackBanner) box_->layer()->setCornerRadius(style == ActivityLabelStyleWhiteBox ? 8 : 10);
        addSubview(box_);
        box_->addSubview(spinner_);
        box_->addSubview(label_);
    } else {
        addSubview(spinner_);
        addSubview(label_);
    }
    setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<ActivityLabel> ActivityLabel::labelWithStyleText(ActivityLabelStyle style, std::string text) {
    return std::make_shared<ActivityLabel>(CGRectZero, style, std::move(text));
}

std::string ActivityLabel::text() const { return label_->text(); }
void ActivityLabel::setText(const std::string& text) {
    label_->setText(text);
    setNeedsLayout();
}
std::shared_ptr<UIFont> ActivityLabel::font() const { return label_->font(); }
void ActivityLabel::setFont(std::shared_ptr<UIFont> font) {
    label_->setFont(std::move(font));
    setNeedsLayout();
}
bool ActivityLabel::isAnimating() const { return spinner_->isAnimating(); }
void ActivityLabel::setIsAnimating(bool animating) {
    if (animating) spinner_->startAnimating();
    else spinner_->stopAnimating();
    setNeedsLayout();
}

CGSize ActivityLabel::contentSize() const {
    const CGSize spinner = spinner_->sizeThatFits(CGSizeZero);
    const CGSize text = label_->text().empty() ? CGSizeZero : label_->sizeThatFits(CGSizeMake(10000, 10000));
    double w = text.width;
    // Example: a 20-point spinner and 80-point text give 106. Empty text drops the gap, and a
    // stopped spinner adds nothing.
    if (spinner_->isAnimating()) w += spinner.width + (text.width > 0 ? kSpacing : 0);
    return CGSizeMake(w, std::max(spinner.height, text.height));
}

void ActivityLabel::layoutSubviews() {
    const CGRect b = bounds();
    CGSize content = contentSize();
    const double pad = isBoxStyle(style_) ? kBoxPadding : 0;
    content.width = std::min(content.width, std::max(0.0, b.size.width - 2 * pad));
    // Example: width 320, content 106 and padding 10 give x = 107 - 10 = 97 and a width of 126.
    CGRect area = CGRectMake(std::floor((b.size.width - content.width) / 2) - pad,
                             std::floor((b.size.height - content.height) / 2) - pad, content.width + 2 * pad,
                             content.height + 2 * pad);
    if (style_ == ActivityLabelStyleBlackBanner) area = CGRectMake(0, area.origin.y, b.size.width, area.size.height);
    // Inside a box, subviews sit at the padding in the box's coordinates; without a box they start
    // at the centred area's origin.
    double x = pad, y0 = pad;
    if (box_) box_->setFrame(area);
    else x = area.origin.x, y0 = area.origin.y;
    // The banner box spans the full width, so its content is re-centred within it.
    if (style_ == ActivityLabelStyleBlackBanner) x = std::floor((b.size.width - content.width) / 2);
    const CGSize spinner = spinner_->sizeThatFits(CGSizeZero);
    if (spinner_->isAnimating()) {
        spinner_->setFrame(CGRectMake(x, y0 + std::floor((content.height - spinner.height) / 2), spinner.width, spinner.height));
        x += spinner.width + kSpacing;
    }
    // The label gets the content width left after the spinner and gap, never less than zero.
    const double textWidth = std::max(0.0, content.width - (spinner_->isAnimating() ? spinner.width + kSpacing : 0));
    label_->setFrame(CGRectMake(x, y0, textWidth, content.height));
}

// The proposed size is not used; only the content and the padding count.
CGSize ActivityLabel::sizeThatFits(CGSize size) const {
    const CGSize content = contentSize();
    const double pad = isBoxStyle(style_) ? kBoxPadding : 0;
    return CGSizeMake(content.width + 2 * pad, content.height + 2 * pad);
}
