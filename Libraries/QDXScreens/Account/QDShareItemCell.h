// The cell of the share-accounts row (51 high): the caption, the Sina button at
// (105, 14) and the Douban button at (155, 14) with the item's pictures, and the
// separator line. A button's tap performs the item's selector on its share delegate
// while that delegate lives. Setting the item it already shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"

class UIButton;
class UIImageView;

class QDShareItemCell : public TableLinkedItemCell {
    QD_CLASS(QDShareItemCell, TableLinkedItemCell)
public:
    static constexpr double kRowHeight = 51;
    static constexpr CGRect kSinaButtonFrame{{105, 14}, {24, 20}};
    static constexpr CGRect kDoubanButtonFrame{{155, 14}, {20, 20}};

    QDShareItemCell();

    const std::shared_ptr<UIButton>& sinaBtn() const { return sinaBtn_; }
    const std::shared_ptr<UIButton>& doubanBtn() const { return doubanBtn_; }
    const std::shared_ptr<UIImageView>& separatorLineView() const { return separatorLineView_; }

    // The buttons' actions: the item's selector on its share delegate.
    void sinaTouched();
    void doubanTouched();

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    void sendToDelegate(bool sina);

    std::shared_ptr<UIButton> sinaBtn_, doubanBtn_;
    std::shared_ptr<UIImageView> separatorLineView_;
};
