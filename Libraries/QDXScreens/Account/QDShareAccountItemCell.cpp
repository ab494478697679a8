/*
 * Lays out a bound-account row. The icon view and the separator image view are added once in the
 * constructor, and setObject loads the item's icon by name. layoutSubviews places the label, icon
 * and separator at fixed spots and hides the base cell's remote image view.
 */
#include "Libraries/QDXScreens/Account/QDShareAccountItemCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDShareAccountItem.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDShareAccountItemCell)

QDShareAccountItemCell::QDShareAccountItemCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    iconView_ = std::make_shared<UIImageView>(kIconFrame);
    contentView()->addSubview(iconView_);
    separatorLineView_ = std::make_shared<UIImageView>(UIImage::imageNamed(kSeparatorImageName));
    contentView()->addSubview(separatorLineView_);
}

void QDShareAccountItemCell::setObject(std::shared_ptr<NSObject> object) {
    if (object == this->object()) return;
    TableImageItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDShareAccountItem>(object);
    // An object that is not a share account item clears the icon.
    iconView_->setImage(item ? UIImage::imageNamed(item->iconName) : nullptr);
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
}

void QDShareAccountItemCell::layoutSubviews() {
    TableImageItemCell::layoutSubviews();
    remoteImageView()->setHidden(true);
    textLabel()->setFrame(kAccountTextFrame);
    // Without a picture, the icon keeps the 30 x 20 default size.
    CGSize iconSize = iconView_->image() ? iconView_->image()->size() : kIconFrame.size;
    iconView_->setFrame(CGRectMake(kIconFrame.origin.x, kIconFrame.origin.y, iconSize.width, iconSize.height));
    // The line is centred across the content width: 320 wide with a 300-wide line puts it at x 10;
    // no image gives width 0.
    const double lineWidth = separatorLineView_->image() ? separatorLineView_->image()->size().width : 0;
    separatorLineView_->setFrame(
        CGRectMake((contentView()->bounds().size.width - lineWidth) / 2, kSeparatorY, lineWidth, kSeparatorHeight));
}

double QDShareAccountItemCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return kRowHeight;
}
