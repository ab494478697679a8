/*
 * The constructor builds the title label once. setObject passes in the item and lays the cell out
 * at once. layoutSubviews then places the label from the item's indentation on every pass.
 */
#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTitleTableViewCell)

namespace {

constexpr double kTitleCellInitialLabelX = 20;
constexpr double kTitleCellInitialWidthLoss = 65;

}  // namespace

QDTitleTableViewCell::QDTitleTableViewCell() {
    // This first frame (x 20, content width minus 65) only lasts until the first layout pass
    // replaces it.
    titleLabel_ = std::make_shared<UILabel>(CGRectMake(kTitleCellInitialLabelX, 0,
                                                       contentView()->bounds().size.width - kTitleCellInitialWidthLoss,
                                                       bounds().size.height));
    titleLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setFont(QDXStyleSheet::globalFont("normalFont"));
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    contentView()->addSubview(titleLabel_);
}

void QDTitleTableViewCell::setObject(std::shared_ptr<NSObject> object) {
    QDTableViewCell::setObject(object);
    // Any object that is not a title item leaves titleItem_ null, which gives an empty title and
    // indentation 0.
    titleItem_ = std::dynamic_pointer_cast<QDTitleTableItem>(object);
    titleLabel_->setText(titleItem_ ? titleItem_->title() : "");
    setNeedsLayout();
    // Forces the layout now, so the new item's indentation takes effect before the cell is shown.
    layoutIfNeeded();
}

void QDTitleTableViewCell::layoutSubviews() {
    QDTableViewCell::layoutSubviews();
    const CGSize content = contentView()->bounds().size;
    const double indentation = titleItem_ ? titleItem_->indentation() : 0;
    // For example, a 320×46 content view with indentation 20 gives a label at (20, 0) that is
    // 260×46.
    titleLabel_->setFrame(CGRectMake(indentation, 0, content.width - indentation - kTitleRightMargin, content.height));
}
