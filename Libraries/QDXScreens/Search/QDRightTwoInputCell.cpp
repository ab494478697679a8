/*
 * Places one two-value text field at the right of a titled cell. The field is made once in the
 * constructor. setObject either hands it a new QDTwoInputItem or, for the row it already holds,
 * rewrites both sides from that row's first and second values. layoutSubviews recomputes the
 * field's frame from the content size each time.
 */
#include "QDRightTwoInputCell.h"

#include <cmath>

#include "QDTwoInputItem.h"
#include "QDTwoInputTextField.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDRightTwoInputCell)

QDRightTwoInputCell::QDRightTwoInputCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    twoInputTextField_ = std::make_shared<QDTwoInputTextField>(CGRectMake(0, 0, kFieldWidth, kFieldHeight));
    twoInputTextField_->setBackgroundColor(UIColor::lightGrayColor());
    twoInputTextField_->layer()->setCornerRadius(0);
    twoInputTextField_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    contentView()->addSubview(twoInputTextField_);
}

void QDRightTwoInputCell::setObject(std::shared_ptr<NSObject> object) {
    QDTitleTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDTwoInputItem>(object);
    if (item && item == twoInputTextField_->twoInputItem()) {
        // The same row again (the panel wrote the request's values back into it): the
        // fields show what the row holds now.
        twoInputTextField_->setValueForSide(item->firstValue(), QDTwoInputTextField::kLeftSide);
        twoInputTextField_->setValueForSide(item->secondValue(), QDTwoInputTextField::kRightSide);
        return;
    }
    // A null object, or one that is not a QDTwoInputItem, also lands here and hands the field no
    // item.
    twoInputTextField_->setTwoInputItem(std::move(item));
}

void QDRightTwoInputCell::layoutSubviews() {
    QDTitleTableViewCell::layoutSubviews();
    const CGSize content = contentView()->bounds().size;
    // x is the content width minus 148, and y is rounded down: a 320 x 44 content view puts the
    // field at (172, 8).
    twoInputTextField_->setFrame(CGRectMake(content.width - kFieldRightMargin - kFieldWidth,
                                            std::floor((content.height - kFieldHeight) / 2), kFieldWidth, kFieldHeight));
}
