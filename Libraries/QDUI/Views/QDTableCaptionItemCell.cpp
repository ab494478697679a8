/*
 * Styles and sizes caption rows. The constructor sets up the caption and detail labels.
 * layoutSubviews places them in fixed columns from the same vertical offset.
 * tableViewRowHeightForObject measures the item's caption and text to give the row height.
 * captionHeightForText is shared by both, so layout and sizing measure the caption the same way.
 */
#include "Libraries/QDUI/Views/QDTableCaptionItemCell.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDTableCellParts.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Items/TableCaptionItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDTableCaptionItemCell)

namespace {

constexpr double kCaptionCellMeasureHeight = 1e7;  // no limit
constexpr double kCaptionCellTextLabelHeight = 30;

}  // namespace

QDTableCaptionItemCell::QDTableCaptionItemCell() : TableCaptionItemCell(UITableViewCellStyleValue2) {
    setSelectedBackgroundView(QDTableCellParts::selectedBackgroundView(*this));
    auto normalFont = QDXStyleSheet::globalFont("normalFont");
    auto background = QDXStyleSheet::globalColor("backgroundTextColor");
    auto caption = textLabel();
    caption->setFont(normalFont);
    caption->setTextColor(UIColor::blackColor());
    caption->setHighlightedTextColor(QDXStyleSheet::globalColor("highlightedTextColor"));
    caption->setBackgroundColor(background);
    caption->setTextAlignment(UITextAlignmentLeft);
    caption->setNumberOfLines(1);
    // The detail label may be null, so its setup is skipped rather than dereferenced.
    if (auto detail = detailTextLabel()) {
        auto fieldColour = QDXStyleSheet::globalColor("textFieldColor");
        detail->setFont(normalFont);
        detail->setTextColor(fieldColour);
        detail->setHighlightedTextColor(fieldColour);
        detail->setBackgroundColor(background);
        detail->setTextAlignment(UITextAlignmentLeft);
        detail->setNumberOfLines(0);
    }
    separatorLineView_ = QDTableCellParts::addSeparatorLineView(*this);
}

double QDTableCaptionItemCell::captionHeightForText(const std::string& caption) {
    auto font = QDXStyleSheet::globalFont("normalFont");
    // An empty caption or a missing normal font gives 0, so layout then starts both labels at
    // trunc(48 / 2) = 24.
    if (caption.empty() || !font) return 0;
    return sizeWithFontConstrainedToSize(caption, *font, CGSizeMake(kCaptionWidth, kCaptionCellMeasureHeight)).height;
}

void QDTableCaptionItemCell::setObject(std::shared_ptr<NSObject> object) {
    // Same object: accessory and selection style are not reset.
    if (object == this->object()) return;
    TableCaptionItemCell::setObject(object);
    setAccessoryType(UITableViewCellAccessoryNone);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
}

void QDTableCaptionItemCell::layoutSubviews() {
    TableCaptionItemCell::layoutSubviews();
    const double captionHeight = captionHeightForText(textLabel()->text());
    // Example: a caption 18 high gives trunc((48 - 18) / 2) = 15; a caption taller than 48 gives a
    // negative offset.
    const double voz = std::trunc((kBandHeight - captionHeight) * 0.5);
    textLabel()->setFrame(CGRectMake(kCaptionX, voz, kCaptionWidth, captionHeight));
    if (auto detail = detailTextLabel()) {
        const double height = detail->sizeThatFits(CGSizeMake(kTextWidth, 0)).height;
        // Right-aligned by the row width: in a 320-wide row the text column starts at 320 - 10 -
        // 270 = 40.
        detail->setFrame(CGRectMake(bounds().size.width - kTextRightMargin - kTextWidth, voz, kTextWidth, height));
    }
    // The separator goes at the row's real height, not the fixed 51 the control and text cells
    // use.
    separatorLineView_->setFrame(QDXStyleSheet::globalSeparatorLineViewFrameWithY(bounds().size.height));
}

double QDTableCaptionItemCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<TableCaptionItem>(object);
    const double captionHeight = item ? captionHeightForText(item->caption()) : 0;
    double textHeight = 0;
    if (auto font = QDXStyleSheet::globalFont("normalFont")) {
        // A throwaway label measures the text at the text column's width; without the normal font
        // the text height stays 0.
        auto measure = std::make_shared<UILabel>(CGRectMake(0, 0, kTextWidth, kCaptionCellTextLabelHeight));
        measure->setText(item ? item->text() : "");
        measure->setFont(std::move(font));
        measure->setNumberOfLines(0);
        textHeight = measure->sizeThatFits(CGSizeMake(kTextWidth, kCaptionCellTextLabelHeight)).height;
    }
    // Example: text 20 high and caption 18 give 20 + 30 + 3 = 53; this offset is not truncated as
    // it is in layoutSubviews.
    return textHeight + ((kBandHeight - captionHeight) * 0.5) * 2 + kSeparatorAllowance;
}
