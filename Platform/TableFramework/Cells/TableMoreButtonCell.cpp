/*
 * Shows a more button in subtitle style with a spinner at the right edge. setObject copies the
 * text and subtitle and starts or stops the spinner from the item's loading flag; layoutSubviews
 * places the spinner after the base has laid out the labels.
 */
#include "Platform/TableFramework/Cells/TableMoreButtonCell.h"

#include <cmath>

#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(TableMoreButtonCell)

TableMoreButtonCell::TableMoreButtonCell() : TableLinkedItemCell(UITableViewCellStyleSubtitle) {
    auto sheet = DefaultStyleSheet::current();
    textLabel()->setFont(sheet->tableSmallFont());
    textLabel()->setTextColor(sheet->linkTextColor());
    // The detail label is touched only when the cell style gives one; the same check guards each
    // use below.
    if (detailTextLabel()) detailTextLabel()->setTextColor(sheet->tableSubTextColor());
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    contentView()->addSubview(spinner_);
}

bool TableMoreButtonCell::isAnimating() const { return spinner_->isAnimating(); }

void TableMoreButtonCell::setAnimating(bool animating) {
    if (animating) spinner_->startAnimating();
    else spinner_->stopAnimating();
    setNeedsLayout();
}

void TableMoreButtonCell::setObject(std::shared_ptr<NSObject> object) {
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableMoreButton>(object);
    if (!item) return;
    textLabel()->setText(item->text());
    if (detailTextLabel()) detailTextLabel()->setText(item->subtitle());
    // Overrides what the base chose from the item's links: the button has no accessory and stays
    // selectable whatever its URL.
    setAccessoryType(UITableViewCellAccessoryNone);
    setSelectionStyle(UITableViewCellSelectionStyleBlue);
    setAnimating(item->isLoading());
}

void TableMoreButtonCell::layoutSubviews() {
    TableLinkedItemCell::layoutSubviews();
    const CGRect content = contentView()->bounds();
    const CGSize s = spinner_->sizeThatFits(CGSizeZero);
    // Right-aligned inside the margin and vertically centred at its own size: a 20-point spinner
    // in a 320 by 44 content view sits at x 290, y 12.
    spinner_->setFrame(CGRectMake(content.size.width - kMargin - s.width, std::floor((content.size.height - s.height) / 2),
                                  s.width, s.height));
}
