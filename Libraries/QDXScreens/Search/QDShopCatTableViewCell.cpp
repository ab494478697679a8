/*
 * Shows one shop category, with the plate image at index 0 of the content view and the arrow above
 * it. setObject decides, for each new item, whether the row is a heading, meaning a category with
 * at least one sub-category. It then shows or hides the plate and the arrow to match.
 */
#include "QDShopCatTableViewCell.h"

#include "QDCategoryCellSupport.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDShopCatTableViewCell)

QDShopCatTableViewCell::QDShopCatTableViewCell() {
    auto content = contentView();
    const CGSize size = content->bounds().size;
    backgroundImageView_ = QDCategoryCellSupport::makePlateView(size.width, size.height);
    content->insertSubviewAtIndex(backgroundImageView_, 0);
    arrowImageView_ = QDCategoryCellSupport::makeArrowView(size.height);
    arrowImageView_->setImage(QDCategoryCellSupport::arrowImage(false));
    content->addSubview(arrowImageView_);
    setBackgroundColor(UIColor::darkGrayColor());
    titleLabel()->setTextColor(QDCategoryCellSupport::plateTitleColour());
}

void QDShopCatTableViewCell::setObject(std::shared_ptr<NSObject> object) {
    QDTitleTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDShopCatTableItem>(object);
    if (item == catItem_) return;
    catItem_ = std::move(item);
    // A null item or a null category counts as not a heading.
    const bool heading = catItem_ && catItem_->shopCategory() && !catItem_->shopCategory()->subCats.empty();
    // A row that is not a heading keeps whatever arrow image it had, but hidden.
    if (heading) arrowImageView_->setImage(QDCategoryCellSupport::arrowImage(catItem_->isExpanded()));
    arrowImageView_->setHidden(!heading);
    backgroundImageView_->setHidden(!heading);
    titleLabel()->setTextColor(heading ? QDCategoryCellSupport::plateTitleColour() : UIColor::whiteColor());
}
