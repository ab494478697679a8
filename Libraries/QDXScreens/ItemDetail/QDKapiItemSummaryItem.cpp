/*
 * Each style getter answers the font or colour set on the item, or a shared default when none was
 * set, so a row can be drawn with no styling at all.
 */
#include "QDKapiItemSummaryItem.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

QD_IMPLEMENT_CLASS(QDKapiItemSummaryItem)

namespace {

// One grey level used on all three channels of the default colour.
constexpr double kSummaryItemGrey = 102.0 / 255;

std::shared_ptr<UIFont> summaryItemDefaultFont() {
    // Falls back to a 14-point system font when the style sheet has no "smallFont".
    auto font = QDXStyleSheet::globalFont("smallFont");
    return font ? font : UIFont::systemFontOfSize(14);
}

std::shared_ptr<UIColor> summaryItemDefaultColor() {
    return UIColor::colorWithRedGreenBlueAlpha(kSummaryItemGrey, kSummaryItemGrey, kSummaryItemGrey, 1);
}

}  // namespace

// When nothing is set, the default is built again on each call; setting nil brings the default
// back.
std::shared_ptr<UIFont> QDKapiItemSummaryItem::titleFont() const { return titleFont_ ? titleFont_ : summaryItemDefaultFont(); }
std::shared_ptr<UIFont> QDKapiItemSummaryItem::valueFont() const { return valueFont_ ? valueFont_ : summaryItemDefaultFont(); }
std::shared_ptr<UIColor> QDKapiItemSummaryItem::titleColor() const {
    return titleColor_ ? titleColor_ : summaryItemDefaultColor();
}
std::shared_ptr<UIColor> QDKapiItemSummaryItem::valueColor() const {
    return valueColor_ ? valueColor_ : summaryItemDefaultColor();
}
