// The shipping-address row: the text in the normal font over the address in the small
// font, grey 134, both from x 20; a disclosure indicator and a grey line along the voz.
#pragma once

#include "Platform/TableFramework/Cells/TableSubtitleItemCell.h"

class QDXCreateOrderAddressInfoCell : public TableSubtitleItemCell {
    QD_CLASS(QDXCreateOrderAddressInfoCell, TableSubtitleItemCell)
public:
    static constexpr double kLabelX = 20;
    static constexpr double kDetailWidthLoss = 10;
    static constexpr double kSubtitleGrey = 134;

    QDXCreateOrderAddressInfoCell();
    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
};
