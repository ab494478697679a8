/*
 * Sets the accessory and selection style of a linked item's row from its links, and measures
 * wrapped text for the row heights of the subclasses.
 */
#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"


#include "Platform/TableFramework/Items/TableLinkedItem.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(TableLinkedItemCell)

void TableLinkedItemCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableLinkedItem>(object);
    if (!item) return;
    // A URL wins over an accessory URL; an item with neither gets no accessory.
    if (!item->URL().empty()) setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    else if (!item->accessoryURL().empty()) setAccessoryType(UITableViewCellAccessoryDetailDisclosureButton);
    else setAccessoryType(UITableViewCellAccessoryNone);
    setSelectionStyle(item->isLinked() ? UITableViewCellSelectionStyleBlue : UITableViewCellSelectionStyleNone);
}

double TableLinkedItemCell::heightOfText(const std::string& text, const UIFont& font, double width, int maxLines) {
    if (text.empty()) return font.lineHeight();
    // With a line limit the height is capped at that many lines (2 lines of 18 points allow 36);
    // without one it is practically unbounded. Empty text still counts as one line.
    const double h = maxLines > 0 ? font.lineHeight() * maxLines : 1e7;
    return sizeWithFontConstrainedToSize(text, font, CGSizeMake(width, h)).height;
}
