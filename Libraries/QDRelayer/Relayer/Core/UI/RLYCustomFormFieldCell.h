// The form row cell the forms create (adds nothing to RLYFormFieldCell).
#pragma once

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormFieldCell.h"

class RLYCustomFormFieldCell : public RLYFormFieldCell {
    QD_CLASS(RLYCustomFormFieldCell, RLYFormFieldCell)
public:
    using RLYFormFieldCell::RLYFormFieldCell;
    RLYCustomFormFieldCell() = default;
};
