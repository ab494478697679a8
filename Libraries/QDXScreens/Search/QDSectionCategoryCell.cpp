/*
 * Shows a category row that has children, with the plate as the cell's background view and an
 * arrow image at the left of its content. setObject keeps the item and sets the arrow from its
 * expanded state. layoutSubviews stretches the arrow over the full content height.
 */
#include "QDSectionCategoryCell.h"

#include "QDCategoryCellSupport.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDSectionCategoryCell)

QDSectionCategoryCell::QDSectionCategoryCell() {
    setBackgroundColor(UIColor::darkGrayColor());
    setBackgroundView(QDCategoryCellSupport::makePlateView(bounds().size.width, bounds().size.height));
    leftArrowImage_ = QDCategoryCellSupport::makeArrowView(contentView()->bounds().size.height);
    contentView()->addSubview(leftArrowImage_);
    titleLabel()->setTextColor(QDCategoryCellSupport::plateTitleColour());
}

void QDSectionCategoryCell::setObject(std::shared_ptr<NSObject> object) {
    QDTitleTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDCategoryTableItem>(object);
    // The same item again returns early, so the arrow follows isExpanded only when a different
    // item is set.
    if (item == catItem_) return;
    catItem_ = std::move(item);
    leftArrowImage_->setImage(QDCategoryCellSupport::arrowImage(catItem_ && catItem_->isExpanded()));
}

void QDSectionCategoryCell::layoutSubviews() {
    QDTitleTableViewCell::layoutSubviews();
    leftArrowImage_->setFrame(CGRectMake(0, 0, kArrowWidth, contentView()->bounds().size.height));
}
