// The cell of QDTitleTableItem rows: a QDTableViewCell with the item's title in a
// white label of the normal font, from the item's indentation to 40 points before the
// content view's right edge, over the whole height. Rows are 46 points high.
#pragma once

#include "Libraries/QDUI/Views/QDTableViewCell.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"

class UILabel;

class QDTitleTableViewCell : public QDTableViewCell {
    QD_CLASS(QDTitleTableViewCell, QDTableViewCell)
public:
    static constexpr double kTitleRightMargin = 40;

    QDTitleTableViewCell();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    // The item last given, when it is a QDTitleTableItem.
    const std::shared_ptr<QDTitleTableItem>& titleItem() const { return titleItem_; }

    // Also sets the title and lays the cell out at once.
    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<QDTitleTableItem> titleItem_;
};
