/*
 * Fills a label node's row from its name and feature.
 */
#include "QDLabelTableViewCell.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeFeature.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDLabelTableViewCell)

QDLabelTableViewCell::QDLabelTableViewCell() = default;

void QDLabelTableViewCell::refreshDisplay() {
    textLabel()->setText(nodeName());
    // A missing type, or a feature of another kind, counts as no description, so the row gets no
    // indicator.
    auto feature = type() ? std::dynamic_pointer_cast<QDCreateTradeFeatureLabel>(type()->feature()) : nullptr;
    setAccessoryType(feature && !feature->desc.empty() ? UITableViewCellAccessoryDisclosureIndicator
                                                       : UITableViewCellAccessoryNone);
}
