/*
 * Builds one row of the tab strip, with a light grey background for the selected state, an image
 * view and a centred orange label, and fills them from a tab item. setDetailTabBarItem can be
 * called again on reuse: it replaces the item and rewrites both views, so no earlier image or text
 * is left behind.
 */
#include "QDXItemDetailTabBarCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXItemDetailTabBarCell)

QDXItemDetailTabBarCell::QDXItemDetailTabBarCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    // Equal red, green and blue at kSelectedShade (252/255) give the near-white grey the row shows
    // while it is selected.
    auto selected = std::make_shared<UIView>();
    selected->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(kSelectedShade, kSelectedShade, kSelectedShade, 1));
    setSelectedBackgroundView(selected);

    tabBarItemImageView_ = std::make_shared<UIImageView>(kImageFrame);
    contentView()->addSubview(tabBarItemImageView_);

    tabBarItemInfoLabel_ = std::make_shared<UILabel>(kInfoFrame);
    tabBarItemInfoLabel_->setTextColor(QDXStyleSheet::globalColor("oriangeColor"));
    tabBarItemInfoLabel_->setFont(QDXStyleSheet::globalFont("arialBold12Font"));
    tabBarItemInfoLabel_->setTextAlignment(UITextAlignmentCenter);
    tabBarItemInfoLabel_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(tabBarItemInfoLabel_);
}

void QDXItemDetailTabBarCell::setDetailTabBarItem(std::shared_ptr<QDXItemDetailTabBarItem> item) {
    detailTabBarItem_ = std::move(item);
    tabBarItemImageView_->setImage(detailTabBarItem_ ? detailTabBarItem_->image() : nullptr);
    // With no item, or an item with no info, the label gets "" and is hidden. An info of "" keeps
    // the label visible but empty.
    const auto info = detailTabBarItem_ ? detailTabBarItem_->info() : std::nullopt;
    tabBarItemInfoLabel_->setText(info.value_or(""));
    tabBarItemInfoLabel_->setHidden(!info);
}
