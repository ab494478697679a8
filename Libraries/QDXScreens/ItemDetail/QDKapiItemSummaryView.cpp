/*
 * Builds the rows once, from the constructor, by stacking each title label and its value view from
 * top to bottom with a running y. The title and value views go into two lists, and sizeThatFits
 * measures only the last value view.
 */
#include "QDKapiItemSummaryView.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDKapiItemSummaryView)

QDKapiItemSummaryView::QDKapiItemSummaryView(const CGRect& frame,
                                             std::vector<std::shared_ptr<QDKapiItemSummaryItem>> summaryItems)
    : UIView(frame), summaryItems_(std::move(summaryItems)) {
    setUpSummary();
}

void QDKapiItemSummaryView::setUpSummary() {
    double y = 0;
    for (const auto& item : summaryItems_) {
        // A null item is skipped and leaves neither a title nor a gap.
        if (!item) continue;
        auto title = std::make_shared<UILabel>(CGRectMake(0, y, kTitleWidth, kRowHeight));
        title->setFont(item->titleFont());
        title->setTextColor(item->titleColor());
        title->setTextAlignment(UITextAlignmentLeft);
        title->setLineBreakMode(UILineBreakModeClip);
        title->setBackgroundColor(UIColor::clearColor());
        title->setText(item->title() + ": ");
        // sizeToFit sizes the title to its text, so its 64-point width only seeds the frame; the
        // value then starts 5 points after the measured title, e.g. a title 40 wide puts the value
        // at x = 45.
        title->sizeToFit();
        addSubview(title);
        titleViews_.push_back(title);
        const double x = title->frame().size.width + kValueGap;

        std::shared_ptr<UIView> value;
        if (const auto& custom = item->customValueView()) {
            // A custom view 0 high is not added at all, and the row then advances by the title's
            // height.
            if (custom->frame().size.height != 0) {
                custom->setFrame(CGRectMake(x, y, custom->frame().size.width, custom->frame().size.height));
                value = custom;
            }
        } else {
            // The label spans from x to 262, e.g. 217 wide when x is 45; with unlimited lines,
            // sizeToFit then sizes it to its text.
            auto label = std::make_shared<UILabel>(CGRectMake(x, y, kValueRight - x, kRowHeight));
            label->setFont(item->valueFont());
            label->setTextColor(item->valueColor());
            label->setNumberOfLines(0);
            label->setBackgroundColor(UIColor::clearColor());
            label->setText(item->value().value_or(""));
            label->sizeToFit();
            value = label;
        }
        if (value) {
            addSubview(value);
            valueViews_.push_back(value);
        }
        // A value that takes no room (an empty text) still leaves its title's line.
        const double valueHeight = value ? value->frame().size.height : 0;
        // For example, a value 32 high at y = 0 puts the next row at y = 37.
        y += (valueHeight > 0 ? valueHeight : title->frame().size.height) + kRowGap;
    }
}

CGSize QDKapiItemSummaryView::sizeThatFits(CGSize) const {
    // Only the last value view's bottom counts, so a final row that added no value view does not
    // add its title's height.
    const double height = valueViews_.empty() ? 0 : CGRectGetMaxY(valueViews_.back()->frame());
    return {frame().size.width, height};
}
