/*
 * Shows a title picture named by the item. The image view fills the content view at construction
 * and is fitted to it again on each layout, so it follows the row's size.
 */
#include "QDTraceTitileCell.h"

#include "QDTraceTitileItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDTraceTitileCell)

QDTraceTitileCell::QDTraceTitileCell() : TableCaptionItemCell(UITableViewCellStyleValue2) {
    // What the row does not draw shows the table's background.
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    titleImageView_ = std::make_shared<UIImageView>(contentView()->bounds());
    contentView()->addSubview(titleImageView_);
}

void QDTraceTitileCell::setObject(std::shared_ptr<NSObject> object) {
    if (object == this->object()) return;
    TableCaptionItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDTraceTitileItem>(object);
    // A non-title object, or a name with no image behind it, leaves the view without a picture.
    titleImageView_->setImage(item ? UIImage::imageNamed(item->imageName()) : nullptr);
}

void QDTraceTitileCell::layoutSubviews() {
    TableCaptionItemCell::layoutSubviews();
    titleImageView_->setFrame(contentView()->bounds());
}
