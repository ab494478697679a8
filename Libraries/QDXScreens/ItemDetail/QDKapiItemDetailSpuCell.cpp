/*
 * Builds the SPU list view once with its font, color, column count and gaps, and places it above
 * the row separator. setSpuList and resetWithColumnCount both size the list from its contentHeight
 * at the cell's current width, then size the cell around the list.
 */
#include "QDKapiItemDetailSpuCell.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailRowSeparator.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

QD_IMPLEMENT_CLASS(QDKapiItemDetailSpuCell)

QDKapiItemDetailSpuCell::QDKapiItemDetailSpuCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    // The 640 by 40 frame holds only until setSpuList gives the list its real size.
    spuListView_ = std::make_shared<QDXItemSpuListView>(CGRect{{0, 0}, kListSize});
    auto font = QDFont::fzltFontOfSize(kListFontSize);
    // If the custom font is unavailable, the system font of the same size is used.
    spuListView_->setFont(font ? font : UIFont::systemFontOfSize(kListFontSize));
    spuListView_->setTextColor(UIColor::colorWithWhiteAlpha(kListTextWhite, 1));
    spuListView_->setColumnsCount(kListColumns);
    spuListView_->setColumnGap(kListColumnGap);
    spuListView_->setLineGap(kListLineGap);
    contentView()->addSubview(spuListView_);
    separator_ = QDXItemDetailRowSeparator::addToContentView(*contentView());
}

void QDKapiItemDetailSpuCell::setSpuList(std::vector<std::string> spuList) {
    // The width comes from the cell's current frame, so the cell must already be as wide as the
    // table.
    const double width = frame().size.width;
    spuListView_->setSpuList(std::move(spuList));
    spuListView_->setFrame(CGRectMake(0, kListTop, width, spuListView_->contentHeight()));
    // A content height of 60 gives a cell of 60 + 4 + 18 = 82 points.
    setFrame(CGRectMake(0, 0, width, spuListView_->frame().size.height + kListBottom + kListTop));
}

void QDKapiItemDetailSpuCell::resetWithColumnCount(int count) {
    const double width = frame().size.width;
    // A count of zero or less becomes one column.
    spuListView_->setColumnsCount(count > 0 ? unsigned(count) : 1);
    spuListView_->setFrame(CGRectMake(0, 0, width, spuListView_->frame().size.height));
    spuListView_->setNeedsDisplay();
    spuListView_->setFrame(CGRectMake(0, kListTop, width, spuListView_->contentHeight()));
    // The cell grows by twice the top margin plus the bottom one: a list 60 points high gives 60 +
    // 36 + 4 = 100.
    setFrame(CGRectMake(0, 0, width, spuListView_->frame().size.height + kListBottom + 2 * kListTop));
}
