// A row of the item page's tab strip: the tab's vertical text as a picture and, under
// it, the tab's count in orange (hidden when the tab has none).
#pragma once

#include <memory>

#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UITableViewCell.h"

class QDXItemDetailTabBarItem;
class UIImageView;
class UILabel;

class QDXItemDetailTabBarCell : public UITableViewCell {
    QD_CLASS(QDXItemDetailTabBarCell, UITableViewCell)
public:
    static constexpr CGRect kImageFrame{{22, 37}, {14, 60}};
    static constexpr CGRect kInfoFrame{{0, 100}, {60, 20}};
    static constexpr double kSelectedShade = 252.0 / 255;

    QDXItemDetailTabBarCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<QDXItemDetailTabBarItem>& detailTabBarItem() const { return detailTabBarItem_; }
    void setDetailTabBarItem(std::shared_ptr<QDXItemDetailTabBarItem> item);
    const std::shared_ptr<UIImageView>& tabBarItemImageView() const { return tabBarItemImageView_; }
    const std::shared_ptr<UILabel>& tabBarItemInfoLabel() const { return tabBarItemInfoLabel_; }

private:
    std::shared_ptr<QDXItemDetailTabBarItem> detailTabBarItem_;
    std::shared_ptr<UIImageView> tabBarItemImageView_;
    std::shared_ptr<UILabel> tabBarItemInfoLabel_;
};
