// The price-range row of the item search's filter panel: the row's title and a
// QDTwoInputTextField of 128 x 28 on light grey, 20 points from the right edge of the
// content view, centred vertically, keeping to the right edge. No selection style.
// Every setObject shows the row's values, also when the row is the one shown before.
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"

class QDTwoInputTextField;

class QDRightTwoInputCell : public QDTitleTableViewCell {
    QD_CLASS(QDRightTwoInputCell, QDTitleTableViewCell)
public:
    static constexpr double kFieldWidth = 128;
    static constexpr double kFieldHeight = 28;
    static constexpr double kFieldRightMargin = 20;

    QDRightTwoInputCell();

    const std::shared_ptr<QDTwoInputTextField>& twoInputTextField() const { return twoInputTextField_; }

    // The title, and a QDTwoInputItem given to the field.
    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<QDTwoInputTextField> twoInputTextField_;
};
