/*
 * Styles the choice row's title label and sizes each row to fit its wrapped title. The title is
 * measured in the normal font against the table's current width.
 */
#include "QDXCreateOrderSelectItemCell.h"

#include <algorithm>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDXCreateOrderSelectItemCell)

namespace {

// This height is large enough that the measure limits only the width, so a long title wraps onto
// as many lines as it needs.
constexpr double kSelectItemCellMeasureHeight = 1e7;  // no limit
constexpr double kSelectItemCellDefaultTableWidth = 320;

}  // namespace

QDXCreateOrderSelectItemCell::QDXCreateOrderSelectItemCell() {
    titleLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    titleLabel()->setTextColor(UIColor::blackColor());
    titleLabel()->setNumberOfLines(0);
}

double QDXCreateOrderSelectItemCell::tableViewRowHeightForObject(UITableView* tableView,
                                                                 const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<QDTitleTableItem>(object);
    auto font = QDXStyleSheet::globalFont("normalFont");
    if (!item || item->title().empty() || !font) return kMinimumRowHeight;
    const double tableWidth = tableView ? tableView->bounds().size.width : kSelectItemCellDefaultTableWidth;
    const CGSize size = sizeWithFontConstrainedToSize(
        item->title(), *font, CGSizeMake(tableWidth - kTitleWidthLoss, kSelectItemCellMeasureHeight));
    // With no table the width is 320, so the title is measured in 280. A title 40 high gives a row
    // of 70; one 18 high gives 48, which is raised to 50.
    return std::max(kMinimumRowHeight, size.height + kTitlePadding);
}
