/*
 * Lays out the tips from the card info top-down, advancing yOffset_ by each block's height so that
 * the final offset is the height getHeight reports. Missing info, a missing tip list or an empty
 * one returns before anything is added.
 */
#include "SPTipsView.h"

#include "Libraries/SPForQuenda/Models/SPNewCardInfo.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(SPTipsView)

SPTipsView::SPTipsView(const std::shared_ptr<SPNewCardInfo>& info, const CGRect& frame) : UIView(frame) {
    if (!info || !info->tipinfo() || info->tipinfo()->empty()) return;
    auto heading = std::make_shared<SPLabel>(CGRectMake(0, 0, kWidth, kHeadingHeight), 1);
    heading->setText(kHeading);
    addSubview(heading);
    // The first tip starts a full line (17) down, 5 points below the 12-point heading.
    yOffset_ = int(kLineHeight);

    auto font = UIFont::systemFontOfSize(kFontSize);
    for (const auto& tip : *info->tipinfo()) {
        // A null tip becomes an empty string and still takes one 17-point line, since 0 / 290
        // gives 0 and then 1.
        std::string text = tip ? tip->tip() : std::string();
        // Lines come from the one-line text width: 600 points gives int(600 / 290) + 1 = 3 lines,
        // a 51-point label; exactly 290 gives 2.
        int lines = int(sizeWithFont(text, *font).width / kWidth) + 1;
        auto label = std::make_shared<SPLabel>(CGRectMake(0, yOffset_, kWidth, lines * kLineHeight), 1);
        label->setFont(font);
        label->setNumberOfLines(lines);
        label->setTextAlignment(UITextAlignmentLeft);
        label->setText(text);
        addSubview(label);
        yOffset_ += lines * int(kLineHeight);
    }
}
