/*
 * Shows a title item's text on one line in the title font, at the fixed default row height.
 */
#include "Platform/TableFramework/Cells/TableTitleItemCell.h"

#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(TableTitleItemCell)

TableTitleItemCell::TableTitleItemCell() {
    textLabel()->setFont(DefaultStyleSheet::current()->tableTitleFont());
    textLabel()->setNumberOfLines(1);
}
