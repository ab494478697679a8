// A row of the shop's category tree. A category with sub-categories lies on the dark
// category plate with the arrow at its left (down while unfolded) and its title in
// RGB (166, 171, 181); one without shows neither plate nor arrow and a white title.
// The cell's own ground is dark grey.
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"
#include "QDShopCatTableItem.h"

class UIImageView;

class QDShopCatTableViewCell : public QDTitleTableViewCell {
    QD_CLASS(QDShopCatTableViewCell, QDTitleTableViewCell)
public:
    QDShopCatTableViewCell();

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return arrowImageView_; }
    const std::shared_ptr<QDShopCatTableItem>& catItem() const { return catItem_; }

    // Only a new item changes the look.
    void setObject(std::shared_ptr<NSObject> object) override;

private:
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIImageView> arrowImageView_;
    std::shared_ptr<QDShopCatTableItem> catItem_;
};
